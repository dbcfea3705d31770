// UTF-8 as the patterns read it: strict sequences, and the bytes that start none.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tinct::utf8 {

/// True for a byte 10xxxxxx, which only continues a sequence.
constexpr bool isContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

/// The least and the greatest second byte of a valid sequence led by `lead` (C2 to F4):
/// any continuation, but narrower after E0 (no overlong forms), ED (no surrogates), F0 (no
/// overlong forms) and F4 (nothing above U+10FFFF).
constexpr unsigned char secondByteLow(unsigned char lead) {
  return lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
}
constexpr unsigned char secondByteHigh(unsigned char lead) {
  return lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
}

/// Length of the valid sequence at p, of which n > 0 bytes are available, or 0 when the
/// byte at p starts none: overlong forms, surrogates and code points above U+10FFFF are
/// invalid, and so is a sequence cut short by the end.
inline std::size_t sequenceLength(const unsigned char* p, std::size_t n) {
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  if (b < 0xC2 || b > 0xF4) return 0;
  const std::size_t len = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (n < len || p[1] < secondByteLow(b) || p[1] > secondByteHigh(b)) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if (!isContinuation(p[k])) return 0;
  return len;
}

/// Width of the character whose first byte is b, in text already known to be valid there.
inline std::size_t leadWidth(unsigned char b) {
  if (b < 0xE0) return b < 0xC0 ? 1 : 2;
  return b < 0xF0 ? 3 : 4;
}

/// True when the n bytes at p, fewer than their lead byte announces, are how a valid
/// sequence begins: a stream cut there may still complete it.
bool isCutSequence(const unsigned char* p, std::size_t n);

/// How whole blocks of text are checked: with the widest vectors the processor has (AVX2
/// where it is there), or portably, only ASCII skipped a word or an SSE2 vector at a time.
/// Both give the same offsets; the portable way is what a processor without AVX2 runs.
enum class Blocks { kBest, kPortable };

/// Offset of the first byte in [p, p + n) that starts no valid sequence, or n. ASCII is
/// skipped a vector at a time, so that the common case runs at memory speed.
std::size_t firstInvalid(const unsigned char* p, std::size_t n, Blocks blocks = Blocks::kBest);

}  // namespace tinct::utf8
