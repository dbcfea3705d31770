// A whole text painted at once, as one window: what tests, fuzzers and benchmarks compare
// the windowed pass with, and how they get a colour for every byte.
#pragma once

#include <cstddef>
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

/// The colours of `text` worked out apart from the painter: each rule's successive matches
/// over the whole text, searched with no bound, rules in file order, each byte taken by the
/// first rule whose match covers it; NONE where none does.
inline std::vector<color> paintReference(const Stack<regColor>& rules, std::string_view text) {
  const Subject subject(text);
  std::vector<color> colours(text.size(), newColorMust("NONE"));
  std::vector<bool> taken(text.size(), false);
  for (const regColor& rule : rules.elements) {
    Matcher matcher(rule.re, subject, kSearchStretch, false);  // the plain search
    for (std::size_t s, e; matcher.next(s, e);) {
      for (std::size_t i = s; i < e && i < text.size(); ++i) {
        if (!taken[i]) colours[i] = rule.clr;
        taken[i] = true;
      }
    }
  }
  return colours;
}

/// One digit a byte, the colour's place in the palette: how tests compare colourings.
inline std::string digitsOf(const std::vector<color>& colours) {
  std::string s;
  for (color clr : colours) s += static_cast<char>('0' + clr.index);
  return s;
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
