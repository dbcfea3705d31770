// An input file's bytes for the coloured pass: mapped read-only where the file allows it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tinct {

/// The bytes of a regular file of non-zero size are mapped, not copied; anything else
/// (pipes, character devices, files that report no size such as those under /proc) is read
/// whole. A page of the mapping that cannot be read, because the file no longer has it or
/// because reading it failed, reads as zeros instead of ending the process, and
/// `shrankBelow` tells the pass that this has happened.
class InputFile {
 public:
  /// Aborts with an "open" or "read" failure.
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  std::string_view bytes() const { return bytes_; }
  /// True when what was read of the first `end` bytes may not be the file's: it is now
  /// shorter than `end`, or a page of the mapping was found gone.
  bool shrankBelow(std::size_t end) const;
  /// The failure text once `shrankBelow`: "read <path>: input/output error" when a page
  /// was found gone while the file still covered it, which only a failed read explains;
  /// otherwise "read <path>: the file shrank while it was read".
  std::string readFailure() const;

 private:
  std::string path_;
  int fd_ = -1;
  void* map_ = nullptr;
  std::size_t mapLength_ = 0;
  std::string owned_;
  std::string_view bytes_;
};

}  // namespace tinct
