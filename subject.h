// The input as the patterns see it: valid UTF-8, each byte of no valid sequence read as one
// U+FFFD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace tinct {

/// Where the bytes of no valid sequence lie in the input, and so how offsets of the
/// re-encoded text, where each became the three bytes of U+FFFD, lead back to the input.
/// A few are kept as a sorted list; once they are many, as one bit per input byte with a
/// running count per block, so that a text of random bytes costs an eighth of a byte more
/// per input byte, not eight for each stand-in.
class OffsetMap {
 public:
  /// Starts a map for an input of `inputSize` bytes.
  void begin(std::size_t inputSize) { inputSize_ = inputSize; }
  /// Records that input byte `i` was replaced; calls come in rising order of `i`.
  void add(std::size_t i);
  /// Done adding.
  void finish();

  bool empty() const { return count_ == 0; }
  /// Replaced bytes recorded.
  std::size_t count() const { return count_; }
  /// Offset in the input of offset `t` of the re-encoded text. Inside a stand-in (only a
  /// byte-wise pattern can end there) its byte counts as reached.
  std::size_t toInput(std::size_t t) const;
  /// Calls f(i) for every replaced input byte i, in rising order.
  template <class F>
  void forEachReplaced(F f) const {
    if (!dense()) {
      for (std::uint64_t i : sparse_) f(static_cast<std::size_t>(i));
      return;
    }
    for (std::size_t w = 0; w < bits_.size(); ++w)
      for (std::uint64_t word = bits_[w]; word != 0; word &= word - 1)
        f(w * 64 + static_cast<std::size_t>(__builtin_ctzll(word)));
  }

 private:
  static constexpr std::size_t kBlockBits = 512;
  void makeDense();
  bool dense() const { return !bits_.empty(); }
  bool replaced(std::size_t i) const { return (bits_[i / 64] >> (i % 64)) & 1; }

  std::size_t count_ = 0;
  std::size_t inputSize_ = 0;
  std::vector<std::uint64_t> sparse_;  // input offsets, while few
  std::vector<std::uint64_t> bits_;    // one per input byte, once many
  std::vector<std::uint64_t> blocks_;  // replaced bytes before each block of kBlockBits
};

/// The text the patterns are matched against. A valid input is its own text; only one with
/// bytes of no valid sequence pays for a re-encoded copy. It keeps a view into its own
/// storage, so it is neither copied nor moved.
class Subject {
 public:
  explicit Subject(std::string_view data);
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;

  std::string_view text() const { return text_; }
  /// Offset in the input of offset `t` of `text()`.
  std::size_t toInput(std::size_t t) const { return map_.empty() ? t : map_.toInput(t); }
  /// Whether the text is the input itself, every offset the same in both.
  bool isInput() const { return map_.empty(); }

 private:
  std::string_view text_;
  std::unique_ptr<char[]> copy_;
  std::size_t copySize_ = 0;
  OffsetMap map_;
};

}  // namespace tinct
