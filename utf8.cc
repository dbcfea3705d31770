#include "utf8.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tinct::utf8 {
namespace {

// Bytes from p on, in whole blocks of 64, that are all ASCII; p starts a character.
std::size_t asciiBlocks(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  for (; i + 64 <= n; i += 64) {
    const auto* v = reinterpret_cast<const __m128i*>(p + i);
    __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                               _mm_or_si128(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
#else
  for (; i + 32 <= n; i += 32) {
    std::uint64_t w[4];
    std::memcpy(w, p + i, 32);
    if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) != 0) break;
  }
#endif
  return i;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TINCT_UTF8_AVX2 1

// The check of Keiser and Lemire ("Validating UTF-8 in less than one instruction per
// byte"): three table lookups classify each byte against the one before it, and the bytes
// two and three back say where a continuation must stand. Bits of the tables:
constexpr std::uint8_t kTooShort = 1 << 0;   // a lead or ASCII byte where a continuation must be
constexpr std::uint8_t kTooLong = 1 << 1;    // a continuation after ASCII
constexpr std::uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;   // F4 90.., F5..
constexpr std::uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;
constexpr std::uint8_t kOverlong4 = 1 << 6;  // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;   // a continuation after a continuation, unless due
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

__attribute__((target("avx2"))) inline __m256i table(const std::uint8_t (&t)[16]) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}

// Whole blocks of 64 bytes from p on (p starts a character) that are valid, but for a
// sequence that the last block's end may cut.
__attribute__((target("avx2"))) std::size_t validBlocksAvx2(const unsigned char* p, std::size_t n) {
  static constexpr std::uint8_t kByte1High[16] = {
      kTooLong,
      kTooLong,
      kTooLong,
      kTooLong,
      kTooLong,
      kTooLong,
      kTooLong,
      kTooLong,
      kTwoConts,
      kTwoConts,
      kTwoConts,
      kTwoConts,
      kTooShort | kOverlong2,
      kTooShort,
      kTooShort | kOverlong3 | kSurrogate,
      kTooShort | kTooLarge | kTooLarge1000 | kOverlong4};
  static constexpr std::uint8_t kByte1Low[16] = {kCarry | kOverlong3 | kOverlong2 | kOverlong4,
                                                 kCarry | kOverlong2,
                                                 kCarry,
                                                 kCarry,
                                                 kCarry | kTooLarge,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
                                                 kCarry | kTooLarge | kTooLarge1000,
                                                 kCarry | kTooLarge | kTooLarge1000};
  static constexpr std::uint8_t kByte2High[16] = {
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,
      kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
      kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
      kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
      kTooShort,
      kTooShort,
      kTooShort,
      kTooShort};
  // In the last three places of a block, the lead bytes whose sequence the block cuts.
  static constexpr std::uint8_t kIncomplete[32] = {
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,     0xFF,     0xFF,    0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,     0xFF,     0xFF,    0xFF,
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0 - 1, 0xE0 - 1, 0xC0 - 1};
  const __m256i byte1High = table(kByte1High), byte1Low = table(kByte1Low),
                byte2High = table(kByte2High);
  const __m256i low = _mm256_set1_epi8(0x0F);
  const __m256i incomplete = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kIncomplete));
  __m256i prev = _mm256_setzero_si256();
  __m256i pending = _mm256_setzero_si256();  // a sequence the previous block cut
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
    if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) == 0) {
      if (!_mm256_testz_si256(pending, pending)) break;
      prev = b;
      continue;
    }
    __m256i error = _mm256_setzero_si256();
    const __m256i inputs[2] = {a, b};
    for (const __m256i& input : inputs) {
      const __m256i shifted = _mm256_permute2x128_si256(prev, input, 0x21);
      const __m256i prev1 = _mm256_alignr_epi8(input, shifted, 15);
      const __m256i prev2 = _mm256_alignr_epi8(input, shifted, 14);
      const __m256i prev3 = _mm256_alignr_epi8(input, shifted, 13);
      const __m256i special = _mm256_and_si256(
          _mm256_and_si256(
              _mm256_shuffle_epi8(byte1High, _mm256_and_si256(_mm256_srli_epi16(prev1, 4), low)),
              _mm256_shuffle_epi8(byte1Low, _mm256_and_si256(prev1, low))),
          _mm256_shuffle_epi8(byte2High, _mm256_and_si256(_mm256_srli_epi16(input, 4), low)));
      const __m256i must23 =
          _mm256_or_si256(_mm256_subs_epu8(prev2, _mm256_set1_epi8(char(0xE0 - 0x80))),
                          _mm256_subs_epu8(prev3, _mm256_set1_epi8(char(0xF0 - 0x80))));
      const __m256i must23x80 = _mm256_and_si256(must23, _mm256_set1_epi8(char(0x80)));
      error = _mm256_or_si256(error, _mm256_xor_si256(must23x80, special));
      prev = input;
    }
    if (!_mm256_testz_si256(error, error)) break;
    pending = _mm256_subs_epu8(b, incomplete);
  }
  return i;
}
#endif

// Whole valid blocks from p on, the vectors' way where the processor has them.
std::size_t validBlocks(const unsigned char* p, std::size_t n, Blocks blocks) {
#if defined(TINCT_UTF8_AVX2)
  static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  if (avx2 && blocks == Blocks::kBest) return validBlocksAvx2(p, n);
#else
  (void)blocks;
#endif
  return asciiBlocks(p, n);
}

// Byte by byte, ASCII eight at a time, from a character boundary i up to `until` (or a
// little past it, to the end of a character): the offset of the first byte of no sequence,
// or where it stopped.
inline std::size_t scalarStretch(const unsigned char* p, std::size_t n, std::size_t i,
                                 std::size_t until, bool& invalid) {
  while (i < until) {
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t len = sequenceLength(p + i, n - i);
    if (len == 0) {
      invalid = true;
      return i;
    }
    i += len;
  }
  return i;
}

}  // namespace

bool isCutSequence(const unsigned char* p, std::size_t n) {
  if (n == 0 || n >= 4 || p[0] < 0xC2 || p[0] > 0xF4) return false;
  if (n >= leadWidth(p[0])) return false;
  // The second byte has the narrowest range; the third, if there, is any continuation.
  if (n >= 2 && (p[1] < secondByteLow(p[0]) || p[1] > secondByteHigh(p[0]))) return false;
  return n < 3 || isContinuation(p[2]);
}

std::size_t firstInvalid(const unsigned char* p, std::size_t n, Blocks blocks) {
  // The first few bytes one by one: where bytes of no sequence are dense, the call ends
  // there, before the vectors are set up.
  bool invalid = false;
  std::size_t i = scalarStretch(p, n, 0, n < 8 ? n : 8, invalid);
  while (i < n && !invalid) {
    // Whole blocks a vector at a time from a character boundary, as far as they are valid;
    // then byte by byte from the boundary at or before where the vectors stopped, through
    // the block they refused (or the end), which finds the first byte of no sequence.
    const std::size_t k = i + validBlocks(p + i, n - i, blocks);
    std::size_t j = k;
    for (std::size_t back = k; back > i && back + 3 > k; --back) {
      if (!isContinuation(p[back - 1])) {
        if (back - 1 + leadWidth(p[back - 1]) > k) j = back - 1;
        break;
      }
    }
    i = scalarStretch(p, n, j, k + 64 < n ? k + 64 : n, invalid);
  }
  return i < n ? i : n;
}

}  // namespace tinct::utf8
