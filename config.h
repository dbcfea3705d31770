// Reading a rule file into a stack of compiled rules.
#pragma once

#include <string>
#include <utility>

#include "regcolor.h"
#include "stack/stack.h"

namespace tinct {

/// The rules of `configFilename`, the first entry at the bottom and the last on top.
/// Every fault aborts the run on the spot, so the error is always empty; it is there for
/// the caller's check. Of the entries, the first faulty one in file order is reported; a
/// document of the wrong shape (a top-level scalar, list items that are scalars or lists)
/// is reported by the YAML reader, with the problems it lists.
std::pair<Stack<regColor>, std::string> loadConfig(const std::string& configFilename);

}  // namespace tinct
