// A check inside a fuzz target: a broken promise stops the run like a crash, with a line.
#pragma once

#include <cstdio>
#include <cstdlib>

#define ZK_FUZZ_CHECK(condition)                                                               \
  do {                                                                                         \
    if (!(condition)) {                                                                        \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                            \
    }                                                                                          \
  } while (0)
