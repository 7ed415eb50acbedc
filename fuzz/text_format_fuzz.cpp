// Fuzz target: the text formatter, the time text and the casing helpers on any text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "text/text_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Layout: 8 bytes of number, then the format text; a 0 byte splits off a text argument.
  double number = 0;
  if (size >= sizeof number) {
    std::memcpy(&number, data, sizeof number);
    data += sizeof number;
    size -= sizeof number;
  }
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view format = rest.substr(0, rest.find('\0'));
  std::string_view argument =
      format.size() < rest.size() ? rest.substr(format.size() + 1) : std::string_view();

  const float single = static_cast<float>(number);
  std::vector<zk::FormatArg> args{
      zk::FormatArg(number), zk::FormatArg(single),
      zk::FormatArg(
          static_cast<int64_t>(std::isfinite(number) && std::fabs(number) < 9e18 ? number : 0)),
      zk::FormatArg(argument), zk::FormatArg(number > 0)};
  std::string out = zk::FormatText(format, args);
  // A text without braces comes back as it was.
  if (format.find_first_of("{}") == std::string_view::npos) ZK_FUZZ_CHECK(out == format);
  std::string time = zk::TimeText(single);
  ZK_FUZZ_CHECK(time.find(':') != std::string::npos);
  const std::string upper = zk::ToUpperText(format);
  ZK_FUZZ_CHECK(zk::ToUpperText(upper) == upper);
  zk::ToLowerText(argument);
  zk::UpperFirst(argument);
  return 0;
}
