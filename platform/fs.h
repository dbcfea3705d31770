// The file system as tinct needs it: a status query, whole reads and streamed reads.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tinct {

class Output;

/// "<op> <path>: <description>", the description as the system gives it with its first
/// letter in lower case: the one wording of every file-system failure.
std::string fileFailure(std::string_view op, std::string_view path, int err);

/// 0 when the status of `path` can be had (symbolic links followed), otherwise the errno.
int statError(const std::string& path);

/// The whole file; aborts with an "open" or "read" failure.
std::string readWholeFile(const std::string& path);

/// Hands the file to `chunk` piece by piece as it is read; aborts with an "open" or
/// "read" failure.
void readChunks(const std::string& path, const std::function<void(std::string_view)>& chunk);

/// Copies the file's bytes unchanged to `out`, inside the kernel where it can; aborts with
/// an "open" or "read" failure, or the output's own write failure.
void copyFile(const std::string& path, Output& out);

}  // namespace tinct
