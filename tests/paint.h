// A whole text painted at once, as one window: what tests, fuzzers and benchmarks compare
// the windowed pass with, and how they get a colour for every byte.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colorunit.h"
#include "main.h"
#include "platform/regex.h"
#include "subject.h"

namespace tinct::test {

/// Every rule's matches over `text` painted onto one window that covers it.
inline Units paintWhole(Stack<regColor>& rules, std::string_view text) {
  const Subject subject(text);
  Painter painter(rules, subject);
  Units units;
  loadWindow(units, 0, text.size(), text.size());
  painter.paint(units);
  return units;
}

/// The units of `text` in one window, every byte `clr`.
inline Units unitsOf(std::string_view text, color clr) {
  Units units;
  loadWindow(units, 0, text.size(), text.size());
  units.colors.assign(text.size(), clr);
  return units;
}

/// Rules from (pattern, colour name) pairs, first at the bottom, as a rule file lists them;
/// a pattern that does not compile fails the caller's test through `onError`.
template <class OnError>
Stack<regColor> rulesOf(const std::vector<std::pair<std::string, std::string>>& rules,
                        OnError onError) {
  auto stack = NewStack<regColor>(rules.size());
  for (const auto& [pattern, colour] : rules) {
    regColor rule;
    if (std::string err = compilePattern(pattern, rule.re); !err.empty()) onError(err);
    rule.clr = newColorMust(colour);
    stack.Push(std::move(rule));
  }
  return stack;
}

}  // namespace tinct::test
