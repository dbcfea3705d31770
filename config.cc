#include "config.h"

#include <algorithm>
#include <vector>

#include "platform/abort.h"
#include "platform/fs.h"
#include "platform/yaml.h"
#include "tunables.h"

namespace tinct {
namespace {

// The wording of every key or value that is not text.
[[noreturn]] void typeMismatch(const std::string& file, const char* what,
                               const yaml::Value& found) {
  std::string text = "type mismatch: ";
  text += what;
  text += " on line " + std::to_string(found.line) + " of " + file + " is ";
  text += yaml::kindName(found.kind);
  if (found.kind != yaml::Kind::List && found.kind != yaml::Kind::Mapping && !found.text.empty()) {
    text += " (" + found.text + ")";
  }
  text += ", not text";
  panic(text);
}

}  // namespace

std::pair<Stack<regColor>, std::string> loadConfig(const std::string& configFilename) {
  std::string text = readWholeFile(configFilename, kRuleFileReadLimit);
  std::vector<yaml::Entry> entries;
  if (std::string err = yaml::decodeEntries(text, entries); !err.empty()) panicLines(err);
  text = std::string();  // the entries hold what is needed; the text can go
  auto stack = NewStack<regColor>(entries.size());
  // Every rule's caches live to the end of the run, so all of them together are held to one
  // budget; a rule that needs more for its program alone is given more by compilePattern.
  const std::size_t share =
      std::max(kRuleMemoryFloor, kRuleMemoryBudget / std::max<std::size_t>(entries.size(), 1));
  for (const yaml::Entry& entry : entries) {
    if (entry.key.kind != yaml::Kind::Text) typeMismatch(configFilename, "pattern", entry.key);
    regColor rule;
    if (std::string err = compilePattern(entry.key.text, rule.re, share); !err.empty()) panic(err);
    if (entry.value.kind != yaml::Kind::Text) typeMismatch(configFilename, "colour", entry.value);
    auto [clr, err] = newColor(entry.value.text);
    if (!err.empty()) panic(err);
    rule.clr = clr;
    stack.Push(std::move(rule));
  }
  return {std::move(stack), std::string()};
}

}  // namespace tinct
