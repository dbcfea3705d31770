#include "utf8.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tinct::utf8 {
namespace {

// Bytes from p on that are all ASCII, in whole blocks of 64, up to n.
inline std::size_t asciiBlocks(const unsigned char* p, std::size_t n) {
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

}  // namespace

bool isCutSequence(const unsigned char* p, std::size_t n) {
  if (n == 0 || n >= 4 || p[0] < 0xC2 || p[0] > 0xF4) return false;
  if (n >= leadWidth(p[0])) return false;
  // The second byte has the narrowest range; the third, if there, is any continuation.
  if (n >= 2) {
    const unsigned char b = p[0];
    const unsigned char lo = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    if (p[1] < lo || p[1] > hi) return false;
  }
  return n < 3 || (p[2] & 0xC0) == 0x80;
}

std::size_t firstInvalid(const unsigned char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    i += asciiBlocks(p + i, n - i);
    // Through the block that holds other bytes, and on while characters keep coming, before
    // the vectors take over again: text in other scripts rarely has long ASCII runs.
    const std::size_t until = i + 64 < n ? i + 64 : n;
    while (i < until) {
      if (p[i] < 0x80) {
        ++i;
        continue;
      }
      const std::size_t len = sequenceLength(p + i, n - i);
      if (len == 0) return i;
      i += len;
    }
  }
  return n;
}

}  // namespace tinct::utf8
