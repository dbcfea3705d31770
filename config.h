// Reading a rule file into a stack of compiled rules.
#pragma once

#include <string>
#include <utility>

#include "regcolor.h"
#include "stack/stack.h"

namespace tinct {

/// The rules of `configFilename`, the first entry at the bottom and the last on top.
/// Every fault aborts the run with one report, so the error is always empty; it is there
/// for the caller's check. The report is the file's first fault in this order: the file is
/// no regular one or longer than kRuleFileReadLimit; a YAML syntax error; the unmarshal
/// problems, listed up to yaml::kListedProblems; the first faulty entry in file order (its
/// pattern, the programs compiled up to it outgrowing kRuleProgramsMost, then its colour)
/// among as many as the memory budget holds; more rules than that.
/// Memory and time stay bounded by the read limit and the number of rules whatever the
/// file holds.
std::pair<Stack<regColor>, std::string> loadConfig(const std::string& configFilename);

}  // namespace tinct
