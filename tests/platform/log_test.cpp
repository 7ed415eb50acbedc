// Log capture: tests read the documented log lines through it.
#include "platform/core/log.h"

#include <gtest/gtest.h>

TEST(Log, CaptureSeesLinesWhileAlive) {
  zk::Log("before");
  {
    zk::LogCapture outer;
    zk::LogCapture inner;
    zk::Log("Finish loading Worlds");
    zk::LogDebug("debug line");
    EXPECT_TRUE(inner.Contains("loading Worlds"));
    EXPECT_EQ(outer.Count("debug"), 1);
    EXPECT_FALSE(outer.Contains("before"));
  }
}
