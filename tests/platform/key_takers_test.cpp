// Who gets a key: the newest open taker first, and a closed one never.
#include <gtest/gtest.h>

#include <string>

#include "platform/input/key_takers.h"
#include "platform/input/keys.h"

namespace zk {
namespace {

TEST(KeyTakers, NewestFirstStopsAtTheOneThatUsedItAndForgetsClosedOnes) {
  std::string seen;
  Subscription screen = KeyTakers::Add([&](int32_t key) {
    seen += 's';
    return key == Key::Up;
  });
  Subscription alert = KeyTakers::Add([&](int32_t key) {
    seen += 'a';
    return key == Key::Return;
  });
  EXPECT_TRUE(KeyTakers::Offer(Key::Return));  // the alert's: the screen is not asked
  EXPECT_EQ(seen, "a");
  seen.clear();
  EXPECT_TRUE(KeyTakers::Offer(Key::Up));  // the alert passes it down
  EXPECT_EQ(seen, "as");
  seen.clear();
  EXPECT_FALSE(KeyTakers::Offer(Key::Back));  // nobody's: it goes on to the back key
  EXPECT_EQ(seen, "as");
  seen.clear();
  alert = {};  // the alert closed
  EXPECT_FALSE(KeyTakers::Offer(Key::Return));
  EXPECT_EQ(seen, "s");
}

}  // namespace
}  // namespace zk
