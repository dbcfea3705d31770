#include "subject.h"

#include <algorithm>
#include <cstring>

#include "utf8.h"

namespace tinct {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

void OffsetMap::add(std::size_t i) {
  ++count_;
  // The bitmap costs about a seventh of a byte per input byte, the list eight per entry.
  if (!dense() && (sparse_.size() + 1) * 8 * 7 > inputSize_) makeDense();
  if (dense()) {
    bits_[i / 64] |= std::uint64_t{1} << (i % 64);
    return;
  }
  sparse_.push_back(i);
}

void OffsetMap::finish() {
  if (!dense()) return;
  // One count per block, and one past the last for the end.
  blocks_.assign((bits_.size() + kBlockBits / 64 - 1) / (kBlockBits / 64) + 1, 0);
  std::uint64_t running = 0;
  for (std::size_t w = 0; w < bits_.size(); ++w) {
    if (w % (kBlockBits / 64) == 0) blocks_[w / (kBlockBits / 64)] = running;
    running += static_cast<std::uint64_t>(__builtin_popcountll(bits_[w]));
  }
  blocks_.back() = running;
}

void OffsetMap::makeDense() {
  bits_.assign(inputSize_ / 64 + 1, 0);
  for (std::uint64_t i : sparse_) bits_[i / 64] |= std::uint64_t{1} << (i % 64);
  std::vector<std::uint64_t>().swap(sparse_);
}

std::size_t OffsetMap::toInput(std::size_t t) const {
  if (!dense()) {
    // The k-th replaced byte (from 0) starts at text offset sparse_[k] + 2k.
    std::size_t lo = 0, hi = sparse_.size();
    while (lo < hi) {
      std::size_t mid = lo + (hi - lo) / 2;
      if (sparse_[mid] + 2 * mid < t)
        lo = mid + 1;
      else
        hi = mid;
    }
    const std::size_t k = lo;  // stand-ins that start before t
    if (k > 0 && t < sparse_[k - 1] + 2 * (k - 1) + 3) return sparse_[k - 1] + 1;
    return t - 2 * k;
  }
  // The input offset i with i + 2 rank(i) <= t < the next one's: first the block, then the
  // word, then the bit.
  std::size_t lo = 0, hi = blocks_.size() - 1;
  while (lo + 1 < hi) {
    std::size_t mid = lo + (hi - lo) / 2;
    if (mid * kBlockBits + 2 * blocks_[mid] <= t)
      lo = mid;
    else
      hi = mid;
  }
  std::size_t i = lo * kBlockBits;
  std::size_t r = blocks_[lo];
  for (std::size_t w = i / 64; w < bits_.size(); ++w, i += 64) {
    const auto in = static_cast<std::size_t>(__builtin_popcountll(bits_[w]));
    if (i + 64 + 2 * (r + in) > t) break;
    r += in;
  }
  for (;; ++i) {
    const std::size_t at = i + 2 * r;  // where input byte i begins in the text
    const bool stand = i < inputSize_ && replaced(i);
    const std::size_t width = stand ? 3 : 1;
    if (i >= inputSize_) return inputSize_;
    if (t < at + width) return t == at ? i : i + 1;
    r += stand;
  }
}

Subject::Subject(std::string_view data) : text_(data) {
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t n = data.size();
  std::size_t i = utf8::firstInvalid(p, n);
  if (i == n) return;
  // Where the stand-ins go is found first, so that the copy takes what it holds and is
  // never moved: reserving for the worst case would ask for three times the input, more
  // than a machine may give. The copy then goes by the map alone, so that a mapped input
  // changed meanwhile still fits it exactly: the patterns may see other bytes, never more.
  map_.begin(n);
  while (i < n) {
    map_.add(i);
    ++i;
    i += utf8::firstInvalid(p + i, n - i);
  }
  map_.finish();
  copySize_ = n + 2 * map_.count();
  copy_.reset(new char[copySize_]);
  char* out = copy_.get();
  std::size_t copied = 0;  // input bytes before this are in the copy
  const char* end = copy_.get() + copySize_;
  map_.forEachReplaced([&](std::size_t at) {
    const std::size_t gap = at - copied;
    // Where stand-ins are dense the gaps are short: a fixed copy of 16 bytes, whose excess
    // is overwritten next, costs less than a call for a few bytes.
    if (gap <= 16 && n - copied >= 16 && end - out >= 16 + 3)
      std::memcpy(out, p + copied, 16);
    else
      std::memcpy(out, p + copied, gap);
    out = std::copy_n(kReplacement, 3, out + gap);
    copied = at + 1;
  });
  std::memcpy(out, p + copied, n - copied);
  text_ = std::string_view(copy_.get(), copySize_);
}

}  // namespace tinct
