// Level file reader with validation, and the text forms the tools and the editor write.
#include "level/level_file.h"

#include <array>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>

namespace zk {

namespace {

using nlohmann::json;

const char* CharacterName(CharacterType t) {
  switch (t) {
    case CharacterType::Human:
      return "a human";
    case CharacterType::Obstacle:
      return "an obstacle";
    default:
      return "a figure";
  }
}

std::string At(int x, int y) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// A JSON integer that fits an int.
bool ToInt(const json& v, int& out) {
  // Tested first because the JSON library calls an unsigned number an integer too, and a huge one
  // read as int64_t could wrap. 3000000000 is above INT_MAX and is refused here.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i < INT_MIN || i > INT_MAX) return false;
    out = static_cast<int>(i);
    return true;
  }
  return false;
}

// Fills `level` from one level object; returns the fault or "".
std::string ReadLevelObject(const json& obj, Level& level) {
  if (!obj.is_object()) return "not a JSON object";
  // Checked up front: `obj` is const, and indexing a const JSON object with an absent key is
  // undefined behaviour.
  for (const char* key : {"size", "pieces", "characters", "hints"}) {
    if (!obj.contains(key)) return std::string("missing key \"") + key + "\"";
  }
  const json& size = obj["size"];
  if (!size.is_object() || !size.contains("x") || !size.contains("y") || !size["x"].is_number() ||
      !size["y"].is_number()) {
    return "\"size\" is not an object with numbers \"x\" and \"y\"";
  }
  double sx = size["x"].get<double>(), sy = size["y"].get<double>();
  // Keeps the conversion to int in range, since a float too large for an int makes it undefined;
  // the real board limits come in ValidateLevel. Fractions are truncated, so 5.9 columns become 5.
  if (!(sx > -1e6 && sx < 1e6 && sy > -1e6 && sy < 1e6)) return "board size out of range";
  level.size = Level::MatrixSize(static_cast<float>(sx), static_cast<float>(sy));

  const json& chars = obj["characters"];
  if (!chars.is_array()) return "\"characters\" is not an array";
  for (size_t y = 0; y < chars.size(); ++y) {
    if (!chars[y].is_array()) return "characters row " + std::to_string(y) + " is not an array";
    std::vector<int> row;
    for (size_t x = 0; x < chars[y].size(); ++x) {
      int code = 0;
      // Just the number type is tested here; known codes and row lengths are left to
      // ValidateLevel.
      if (!ToInt(chars[y][x], code)) {
        return "character at " + At(static_cast<int>(x), static_cast<int>(y)) +
               " is not an integer";
      }
      row.push_back(code);
    }
    level.characters.push_back(std::move(row));
  }

  const json& pieces = obj["pieces"];
  if (!pieces.is_array()) return "\"pieces\" is not an array";
  for (size_t k = 0; k < pieces.size(); ++k) {
    const json& m = pieces[k];
    std::string name = "piece " + std::to_string(k);
    if (!m.is_array()) return name + " is not an array of rows";
    PieceMatrix matrix;
    for (size_t r = 0; r < m.size(); ++r) {
      if (!m[r].is_array()) return name + " row " + std::to_string(r) + " is not an array";
      std::vector<int> row;
      for (const json& v : m[r]) {
        int value = 0;
        if (!ToInt(v, value)) return name + " holds a value that is not an integer";
        row.push_back(value);
      }
      matrix.push_back(std::move(row));
    }
    level.pieces.push_back(std::move(matrix));
  }

  const json& hints = obj["hints"];
  if (!hints.is_array()) return "\"hints\" is not an array";
  for (const json& v : hints) {
    int h = 0;
    if (!ToInt(v, h)) return "a hint is not an integer";
    level.hints.push_back(h);
  }
  // Both readers put their levels through ValidateLevel, so the same rules hold whichever one read
  // the file.
  return ValidateLevel(level);
}

// The plain form every shipped file has, read straight into levels without a JSON tree: an
// array of objects with exactly the keys "size" ({"x", "y"}), "pieces", "characters" and "hints",
// integers only. Anything else (other keys, repeated keys, fractions, strings, a fault)
// makes it give up, and the full reader runs and words the message.
class PlainLevelReader {
 public:
  // Keeps pointers into the text, which must outlive the reader.
  explicit PlainLevelReader(std::string_view text)
      : _p(text.data()), _end(text.data() + text.size()) {}

  // Appends level by level, so after false `out` may hold the levels before the fault and the
  // caller has to clear it. An empty array succeeds with no levels.
  bool Read(std::vector<Level>& out) {
    Skip();
    if (!Eat('[')) return false;
    Skip();
    if (Eat(']')) return AtEnd();
    for (;;) {
      Level level;
      // The message of a broken rule is dropped here; the full reader meets the same fault again
      // and adds the level number.
      if (!ReadLevel(level) || !ValidateLevel(level).empty()) return false;
      out.push_back(std::move(level));
      Skip();
      if (Eat(']')) return AtEnd();
      if (!Eat(',')) return false;
      Skip();
    }
  }

 private:
  // Anything but white space after the closing bracket fails the read.
  bool AtEnd() {
    Skip();
    return _p == _end;
  }
  void Skip() {
    while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
  }
  // Moves on just for a match, so after a failed try the next alternative can be tested at the
  // same place.
  bool Eat(char c) {
    if (_p == _end || *_p != c) return false;
    ++_p;
    return true;
  }
  // A JSON integer of at most nine digits (no fraction, no exponent).
  bool Int(int& out) {
    Skip();
    bool negative = Eat('-');
    if (_p == _end || *_p < '0' || *_p > '9') return false;
    // JSON forbids leading zeros: 07 is refused, a lone 0 passes.
    if (*_p == '0' && _p + 1 != _end && _p[1] >= '0' && _p[1] <= '9') return false;
    int value = 0, digits = 0;
    while (_p != _end && *_p >= '0' && *_p <= '9') {
      // Nine digits reach 999999999, which fits an int, so value * 10 cannot overflow. A longer
      // number may still fit; the full reader decides that.
      if (++digits > 9) return false;
      value = value * 10 + (*_p++ - '0');
    }
    // Keeps 3.5 from being taken as 3 with ".5" left over.
    if (_p != _end && (*_p == '.' || *_p == 'e' || *_p == 'E')) return false;
    out = negative ? -value : value;
    return true;
  }
  // A key: a plain string without escapes, then the colon.
  bool Key(std::string_view& key) {
    Skip();
    if (!Eat('"')) return false;
    const char* start = _p;
    while (_p != _end && *_p != '"') {
      // Keys are compared as raw text, so one with an escape would first need decoding; that is
      // left to the full reader.
      if (*_p == '\\' || static_cast<unsigned char>(*_p) < 0x20) return false;
      ++_p;
    }
    if (_p == _end) return false;
    key = std::string_view(start, static_cast<size_t>(_p - start));
    ++_p;
    Skip();
    return Eat(':');
  }
  // Calls `item` once per element. `item` must skip leading white space itself and consume exactly
  // one element, since the next thing expected is a comma or the closing bracket. An empty list
  // does not call it, and a trailing comma fails because `item` then meets ']'.
  template <typename Fn>
  bool List(Fn item) {
    Skip();
    if (!Eat('[')) return false;
    Skip();
    if (Eat(']')) return true;
    for (;;) {
      if (!item()) return false;
      Skip();
      if (Eat(']')) return true;
      if (!Eat(',')) return false;
    }
  }
  // Lists are gathered on the stack and stored with one allocation each: a catalogue holds
  // tens of thousands of short lists, and growing each one element at a time was most of
  // the reading.
  bool IntList(std::vector<int>& out) {
    std::array<int, 16> first;
    size_t n = 0;
    const bool ok = List([&] {
      int v = 0;
      if (!Int(v)) return false;
      if (n < first.size()) {
        first[n] = v;
      } else {
        // The 17th element moves the 16 gathered ones into the vector, which from then on grows by
        // itself.
        if (n == first.size()) out.assign(first.begin(), first.end());
        out.push_back(v);
      }
      ++n;
      return true;
    });
    // Up to 16 elements `out` has not been written yet. With more it is already complete, and this
    // assign would read past the end of the array.
    if (ok && n <= first.size()) out.assign(first.begin(), first.begin() + static_cast<long>(n));
    return ok;
  }
  bool Rows(std::vector<std::vector<int>>& out) {
    out.reserve(kMaxBoardSide);
    return List([&] {
      out.emplace_back();
      return IntList(out.back());
    });
  }
  bool Size(Level& level) {
    Skip();
    if (!Eat('{')) return false;
    bool hasX = false, hasY = false;
    int x = 0, y = 0;
    for (;;) {
      std::string_view key;
      if (!Key(key)) return false;
      // A repeated "x" or "y" falls through to the last branch and fails there, as does any other
      // key.
      if (key == "x" && !hasX) {
        hasX = Int(x);
        if (!hasX) return false;
      } else if (key == "y" && !hasY) {
        hasY = Int(y);
        if (!hasY) return false;
      } else {
        return false;
      }
      Skip();
      if (Eat('}')) break;
      if (!Eat(',')) return false;
    }
    if (!hasX || !hasY) return false;
    level.size = Level::MatrixSize(static_cast<float>(x), static_cast<float>(y));
    return true;
  }
  bool ReadLevel(Level& level) {
    if (!Eat('{')) return false;
    unsigned seen = 0;
    for (;;) {
      std::string_view key;
      if (!Key(key)) return false;
      unsigned bit = 0;
      bool ok = false;
      if (key == "size") {
        bit = 1;
        ok = Size(level);
      } else if (key == "pieces") {
        bit = 2;
        level.pieces.reserve(16);
        ok = List([&] {
          level.pieces.emplace_back();
          return Rows(level.pieces.back());
        });
      } else if (key == "characters") {
        bit = 4;
        ok = Rows(level.characters);
      } else if (key == "hints") {
        bit = 8;
        ok = IntList(level.hints);
      }
      // An unknown key leaves `ok` false. A repeated key has already been read into the level at
      // this point, but the caller drops the whole level on false.
      if (!ok || (seen & bit)) return false;
      seen |= bit;
      Skip();
      if (Eat('}')) break;
      if (!Eat(',')) return false;
    }
    // 1 + 2 + 4 + 8 = 15: all four keys were there, in whatever order.
    return seen == 15;
  }

  const char* _p;
  const char* _end;
};
}  // namespace

// Returns the first fault found, or "" when every rule holds. The order of the steps matters,
// because later ones index and divide by what earlier ones have checked.
std::string ValidateLevel(const Level& level) {
  const int cols = level.GetColumns(), rows = level.GetRows();
  // Comes first: with both sides in range, cols * rows below cannot overflow and GetOrigin does
  // not meet zero columns.
  if (cols < 1 || rows < 1 || cols > kMaxBoardSide || rows > kMaxBoardSide) {
    return "board " + std::to_string(cols) + " x " + std::to_string(rows) +
           " is outside 1 x 1 .. 8 x 8";
  }
  if (static_cast<int>(level.characters.size()) != rows) {
    return "characters has " + std::to_string(level.characters.size()) + " rows (size says " +
           std::to_string(rows) + ")";
  }
  for (int y = 0; y < rows; ++y) {
    const auto& row = level.characters[static_cast<size_t>(y)];
    if (static_cast<int>(row.size()) != cols) {
      return "characters row " + std::to_string(y) + " has " + std::to_string(row.size()) +
             " entries (size says " + std::to_string(cols) + ")";
    }
    for (int x = 0; x < cols; ++x) {
      int code = row[static_cast<size_t>(x)];
      if (!IsCharacterCode(code)) {
        return "character code " + std::to_string(code) + " at " + At(x, y) + " (codes are 0..6)";
      }
    }
  }
  for (size_t k = 0; k < level.pieces.size(); ++k) {
    const PieceMatrix& m = level.pieces[k];
    auto name = [k] { return "piece " + std::to_string(k); };
    // Must stay ahead of the uses of m[0] below.
    if (m.empty()) return name() + " has no rows";
    if (m.size() > static_cast<size_t>(kMaxPieceSide)) {
      return name() + " has " + std::to_string(m.size()) + " rows (at most 5)";
    }
    int boxes = 0;
    for (size_t r = 0; r < m.size(); ++r) {
      if (m[r].size() != m[0].size()) {
        return name() + " is not rectangular (row " + std::to_string(r) + " has " +
               std::to_string(m[r].size()) + " entries, row 0 has " + std::to_string(m[0].size()) +
               ")";
      }
      for (int v : m[r]) {
        if (v != 0 && v != 1) return name() + " holds " + std::to_string(v) + " (only 0 and 1)";
        boxes += v;
      }
    }
    // Row 0 stands for all rows here, since the loop has shown them equally long.
    if (m[0].empty()) return name() + " has no columns";
    if (m[0].size() > static_cast<size_t>(kMaxPieceSide)) {
      return name() + " has " + std::to_string(m[0].size()) + " columns (at most 5)";
    }
    if (boxes == 0) return name() + " has no box";
  }
  // Makes level.pieces[k] valid for every hint index k in the loop below.
  if (level.hints.size() != level.pieces.size()) {
    return std::to_string(level.hints.size()) + " hints for " +
           std::to_string(level.pieces.size()) + " pieces";
  }
  for (size_t k = 0; k < level.hints.size(); ++k) {
    int h = level.hints[k];
    // A negative hint names no place on the board, so there is nothing to test.
    if (h < 0) continue;
    auto name = [k] { return "hint " + std::to_string(k); };
    if (h >= cols * rows) {
      return name() + " (" + std::to_string(h) + ") is off the " + std::to_string(cols) + " x " +
             std::to_string(rows) + " board";
    }
    // The boxes in matrix row order, as Level::PiecePositions lists them (without building
    // the list: this runs for every hint of every level at launch).
    const BoardPos origin = level.GetOrigin(h);
    const PieceMatrix& m = level.pieces[k];
    for (size_t r = 0; r < m.size(); ++r) {
      for (size_t c = 0; c < m[r].size(); ++c) {
        if (m[r][c] != 1) continue;
        const BoardPos p{origin.x + static_cast<int>(c), origin.y + static_cast<int>(r)};
        // An origin on the board does not keep the boxes on it: with 4 columns, hint 6 is origin
        // (2, 1), and a box in column 2 of the piece lands on (4, 1).
        if (p.x < 0 || p.y < 0 || p.x >= cols || p.y >= rows) {
          return name() + " (" + std::to_string(h) + ") puts piece " + std::to_string(k) +
                 " off the board at " + At(p.x, p.y);
        }
        CharacterType t = level.CharacterAt(p.x, p.y);
        // Demons under the piece are not judged here: whether they allow it depends on the lives
        // left after earlier drops, which ReplayHints plays through.
        if (IsBlocking(t)) {
          return name() + " (" + std::to_string(h) + ") puts piece " + std::to_string(k) +
                 " over " + CharacterName(t) + " at " + At(p.x, p.y);
        }
      }
    }
  }
  return "";
}

LevelFileResult ParseLevelFile(std::string_view fileName, std::string_view text) {
  LevelFileResult result;
  if (PlainLevelReader(text).Read(result.levels)) {
    result.ok = true;
    return result;
  }
  // The plain reader may have stored some levels before it gave up; a result with an error must
  // not carry them.
  result.levels.clear();
  std::string prefix = std::string(fileName) + ": ";
  // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    result.error = prefix + "not valid JSON";
    return result;
  }
  if (!doc.is_array()) {
    result.error = prefix + "not a JSON array of levels";
    return result;
  }
  // Gathered apart and moved over at the end, so a fault in level 7 leaves result.levels empty and
  // not holding levels 0 to 6.
  std::vector<Level> levels;
  levels.reserve(doc.size());
  for (size_t i = 0; i < doc.size(); ++i) {
    Level level;
    std::string fault = ReadLevelObject(doc[i], level);
    if (!fault.empty()) {
      result.error = prefix + "level " + std::to_string(i) + ": " + fault;
      return result;
    }
    levels.push_back(std::move(level));
  }
  result.ok = true;
  result.levels = std::move(levels);
  return result;
}

// `error` may be null. The messages name the file without its folder, and a false return leaves
// `out` as it was.
bool ReadTextFile(const std::filesystem::path& path, std::string& out, std::string* error,
                  size_t maxBytes) {
  std::string name = path.filename().string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = name + ": missing or not a file";
    return false;
  }
  auto bytes = std::filesystem::file_size(path, ec);
  // Tested before `out` is resized, so an oversized file is refused without claiming memory for
  // it.
  if (ec || bytes > maxBytes) {
    if (error) *error = name + ": too large or unreadable";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = name + ": cannot be opened";
    return false;
  }
  out.resize(static_cast<size_t>(bytes));
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  // Cut to the bytes really read, in case the file got shorter after its size was taken.
  out.resize(static_cast<size_t>(in.gcount()));
  return true;
}

LevelFileResult ReadLevelFile(const std::filesystem::path& path) {
  std::string text, error;
  if (!ReadTextFile(path, text, &error)) {
    LevelFileResult result;
    result.error = error;
    return result;
  }
  return ParseLevelFile(path.filename().string(), text);
}

namespace {

void AppendIntList(std::string& s, const std::vector<int>& v) {
  s += '[';
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(v[i]);
  }
  s += ']';
}

void AppendRows(std::string& s, const std::vector<std::vector<int>>& rows) {
  s += '[';
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) s += ',';
    AppendIntList(s, rows[i]);
  }
  s += ']';
}

void AppendPieces(std::string& s, const std::vector<PieceMatrix>& pieces) {
  s += '[';
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i) s += ',';
    AppendRows(s, pieces[i]);
  }
  s += ']';
}

}  // namespace

// Puts the hints before the pieces and a space after most colons, unlike LevelToCompactJson.
// PlainLevelReader takes the keys in any order and skips white space, so both forms suit it.
std::string LevelToText(const Level& level) {
  std::string s = "{\"size\": {\"x\": " + std::to_string(level.size.x) +
                  ",\"y\": " + std::to_string(level.size.y) + "},\"hints\": ";
  AppendIntList(s, level.hints);
  s += ",\"pieces\": ";
  AppendPieces(s, level.pieces);
  s += ",\"characters\": ";
  AppendRows(s, level.characters);
  s += '}';
  return s;
}

std::string LevelsToFileText(const std::vector<Level>& levels) {
  std::string s = "[\n";
  for (size_t i = 0; i < levels.size(); ++i) {
    s += LevelToText(levels[i]);
    // JSON allows no comma after the last element. With no levels the text is just the two
    // brackets, each on its own line.
    s += i + 1 < levels.size() ? ",\n" : "\n";
  }
  s += "]\n";
  return s;
}

// Gives a bare object without array brackets; RotateAll strings several of them together with
// commas.
std::string LevelToCompactJson(const Level& level) {
  std::string s = "{\"size\":{\"x\":" + std::to_string(level.size.x) +
                  ",\"y\":" + std::to_string(level.size.y) + "},\"pieces\":";
  AppendPieces(s, level.pieces);
  s += ",\"characters\":";
  AppendRows(s, level.characters);
  s += ",\"hints\":";
  AppendIntList(s, level.hints);
  s += '}';
  return s;
}

// Writes a neighbouring .tmp file and renames it over the target, so the target keeps its old text
// until the new one is complete. Staying in the same folder keeps the rename within one file
// system.
bool WriteTextFile(const std::filesystem::path& path, std::string_view text, std::string* error) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    // The inner block closes the stream before the rename, because some platforms refuse to rename
    // an open file.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      if (error) *error = path.string() + ": cannot be written";
      return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes the buffered bytes out now, so that a full disk shows in the test below; in the
    // destructor the failure would go unnoticed.
    out.flush();
    if (!out) {
      if (error) *error = path.string() + ": write failed";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    // Removes the temporary file so that a failed replacement leaves none behind; the target
    // itself is not touched.
    std::filesystem::remove(tmp, ec);
    if (error) *error = path.string() + ": cannot be replaced";
    return false;
  }
  return true;
}

}  // namespace zk
