// Key codes the host's key events carry, so game code names keys without the backend's headers.
#pragma once

#include <cstdint>

namespace zk::key {

// Printable keys carry their lower-case character; others carry a code of their own.
inline constexpr int32_t Backspace = 8;
inline constexpr int32_t Tab = 9;
inline constexpr int32_t Return = 13;
inline constexpr int32_t Escape = 27;
inline constexpr int32_t Space = ' ';
inline constexpr int32_t Right = 0x4000004F;
inline constexpr int32_t Left = 0x40000050;
inline constexpr int32_t Down = 0x40000051;
inline constexpr int32_t Up = 0x40000052;

// The key of a letter ('a'..'z' or 'A'..'Z') or a digit ('0'..'9').
constexpr int32_t Char(char c) {
  return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

}  // namespace zk::key
