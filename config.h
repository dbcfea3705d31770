// Reading a rule file into a stack of compiled rules.
#pragma once

#include <string>
#include <utility>

#include "regcolor.h"
#include "stack/stack.h"

namespace tinct {

/// The rules of `configFilename`, the first entry at the bottom and the last on top.
/// Every fault aborts the run on the spot, the first faulty entry in file order being the
/// one reported, so the error is always empty; it is there for the caller's check.
std::pair<Stack<regColor>, std::string> loadConfig(const std::string& configFilename);

}  // namespace tinct
