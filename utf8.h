// UTF-8 as the patterns read it: strict sequences, and the bytes that start none.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tinct::utf8 {

/// Length of the valid sequence at p, of which n > 0 bytes are available, or 0 when the
/// byte at p starts none: overlong forms, surrogates and code points above U+10FFFF are
/// invalid, and so is a sequence cut short by the end.
inline std::size_t sequenceLength(const unsigned char* p, std::size_t n) {
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  if (b < 0xC2) return 0;
  if (b < 0xE0) return n >= 2 && (p[1] & 0xC0) == 0x80 ? 2 : 0;
  if (b < 0xF0) {
    const unsigned char lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
    return n >= 3 && p[1] >= lo && p[1] <= hi && (p[2] & 0xC0) == 0x80 ? 3 : 0;
  }
  if (b < 0xF5) {
    const unsigned char lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
    return n >= 4 && p[1] >= lo && p[1] <= hi && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80 ? 4
                                                                                                : 0;
  }
  return 0;
}

/// Width of the character whose first byte is b, in text already known to be valid there.
inline std::size_t leadWidth(unsigned char b) {
  if (b < 0xE0) return b < 0xC0 ? 1 : 2;
  return b < 0xF0 ? 3 : 4;
}

/// True when the n bytes at p, fewer than their lead byte announces, are how a valid
/// sequence begins: a stream cut there may still complete it.
bool isCutSequence(const unsigned char* p, std::size_t n);

/// Offset of the first byte in [p, p + n) that starts no valid sequence, or n. ASCII is
/// skipped a vector at a time, so that the common case runs at memory speed.
std::size_t firstInvalid(const unsigned char* p, std::size_t n);

}  // namespace tinct::utf8
