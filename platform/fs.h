// The file system as tinct needs it: a status query, whole reads and streamed reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tunables.h"  // the bounds callers give readWholeFile

namespace tinct {

class Output;

/// "<op> <path>: <description>", the path as `quotedName` shows it and the description as
/// the system gives it with its first letter in lower case: the one wording of every
/// file-system failure.
std::string fileFailure(std::string_view op, std::string_view path, int err);

/// `name` as a message shows it: unchanged when a shell would read it as one plain word,
/// otherwise in single quotes, with each control character outside them as $'\ooo' (or
/// $'\n' and the like), so that no name can break a report's line or reach the terminal
/// as a control sequence. Bytes from 0x80 up are kept, so that UTF-8 names stay readable.
std::string quotedName(std::string_view name);

/// A descriptor open for reading `path`; aborts with an "open" failure.
int openForReading(const std::string& path);

/// A path's status, symbolic links followed: the errno of the query, 0 when it succeeded,
/// and then which file it is and of what kind.
struct FileStatus {
  int error = 0;
  bool regular = false;
  std::uint64_t device = 0, inode = 0, size = 0;
};

/// The status of `path`, links followed.
FileStatus fileStatus(const std::string& path);

/// 0 when the status of `path` can be had (symbolic links followed), otherwise the errno.
int statError(const std::string& path);

/// True when `file`, a status that was had, and the open descriptor `fd` are the same
/// regular file, and that file is not empty: copying the one into the other would read back
/// what it writes, without end when `fd` appends. An empty file is let through, as nothing
/// would be written to it.
bool isSameNonEmptyFile(const FileStatus& file, int fd);

/// The bound `readWholeFile` is given for an input that cannot be mapped: a quarter of the
/// machine's physical memory (`kInputMemoryDivisor`), in whole MiB; 1 GiB when the machine
/// does not tell its memory.
std::size_t inputReadLimit();

/// The whole file, at most `limit` bytes of it; aborts with an "open" or "read" failure,
/// and with "read <path>: file too large (more than <limit>)" when the file holds more,
/// before more than `limit` + 1 bytes are read.
std::string readWholeFile(const std::string& path, std::size_t limit);

/// `readWholeFile` of a file already open as `fd` (which stays open), `path` naming it in
/// reports.
std::string readWholeFile(int fd, const std::string& path, std::size_t limit);

/// `readWholeFile` for a file that must be a regular one, as a rule file must: a FIFO, a
/// device or a socket is refused ("read <path>: is a FIFO, not a regular file") before
/// anything is read from it, a directory as a read of it fails ("is a directory"), and
/// neither is left waiting for a writer or the keyboard.
std::string readWholeRegularFile(const std::string& path, std::size_t limit);

/// Hands the file to `chunk` piece by piece as it is read; aborts with an "open" or
/// "read" failure. When the file is not a regular one (a pipe, a terminal, a device),
/// `out`, where the pieces go, is flushed after each, so that what arrives is passed on at
/// once.
void readChunks(const std::string& path, Output& out,
                const std::function<void(std::string_view)>& chunk);

/// Copies the file's bytes unchanged to `out`, inside the kernel where it can; aborts with
/// an "open" or "read" failure, or the output's own write failure. When the file is not a
/// regular one, what each read returns is written at once.
void copyFile(const std::string& path, Output& out);

}  // namespace tinct
