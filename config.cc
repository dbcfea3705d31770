#include "config.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/abort.h"
#include "platform/fs.h"
#include "platform/yaml.h"
#include "tunables.h"

namespace tinct {
namespace {

// The most rules the memory budget can hold, each given no less than its floor.
constexpr std::size_t kMostRules = kRuleMemoryBudget / kRuleMemoryFloor;

// The wording of every key or value that is not text.
std::string typeMismatch(const std::string& file, const char* what, const yaml::Value& found) {
  std::string text = "type mismatch: ";
  text += what;
  text += " on line " + std::to_string(found.line) + " of " + file + " is ";
  text += yaml::kindName(found.kind);
  if (found.kind != yaml::Kind::List && found.kind != yaml::Kind::Mapping && !found.text.empty()) {
    text += " (" + shortenedForReport(found.text) + ")";
  }
  text += ", not text";
  return text;
}

// Takes the entries as the decoder reads them and keeps only what the rules or the report
// can need. Which report a faulty file gets is what reading it whole and then checking each
// entry in order would give: a syntax error anywhere first, then the unmarshal problems,
// then the first faulty entry, its pattern compiled before its colour is looked at. The
// kinds and the colour are checked here, at once; the patterns once the decoder is done,
// when the number of rules, and so each one's share of the budget, is known. Entries after
// the first faulty one, or beyond as many as the budget holds, are only counted; in a file
// of more, a fault among those it could hold is its report, else that it holds too many.
class RuleCollector {
 public:
  explicit RuleCollector(const std::string& file) : file_(file) {}

  void take(yaml::Entry&& entry) {
    // Beyond as many as the budget holds the file is refused, unless one of those is at
    // fault: only those are kept, to be checked.
    if (++count_ > kMostRules || fault_) return;
    if (entry.key.kind != yaml::Kind::Text) {
      fault_ = typeMismatch(file_, "pattern", entry.key);
      return;
    }
    Kept rule{std::move(entry.key.text), {}, entry.key.line};
    if (entry.value.kind != yaml::Kind::Text) {
      fault_ = typeMismatch(file_, "colour", entry.value);
    } else {
      auto [clr, err] = newColor(entry.value.text);
      rule.clr = clr;
      // The report ends with the name, which is quoted as a long pattern is.
      if (!err.empty())
        fault_ = err.substr(0, err.size() - entry.value.text.size()) +
                 shortenedForReport(entry.value.text);
    }
    // A faulty colour is reported only if the entry's own pattern compiles.
    kept_.push_back(std::move(rule));
  }

  // The rules, or the run ends with the report the file deserves.
  Stack<regColor> finish() {
    // Only the verdicts of the patterns kept are wanted when the rules cannot load.
    const bool failing = fault_ || count_ > kMostRules;
    if (!fault_ && count_ > kMostRules)
      fault_ = file_ + " holds " + std::to_string(count_) + " rules; at most " +
               std::to_string(kMostRules) + " fit in the memory for rules";
    auto stack = NewStack<regColor>(failing ? 0 : kept_.size());
    // Every rule's caches live to the end of the run, so all of them together are held to
    // one budget; a rule that needs more for its program alone is given more by
    // compilePattern.
    const std::size_t share =
        std::max(kRuleMemoryFloor, kRuleMemoryBudget / std::max<std::size_t>(count_, 1));
    std::size_t instructions = 0;
    for (Kept& kept : kept_) {
      regColor rule;
      if (std::string err = compilePattern(kept.pattern, rule.re, share); !err.empty()) panic(err);
      // A fault of this entry, as compiling on would cost more time than a run should.
      instructions += rule.re.programSize();
      if (instructions > kRuleProgramsMost)
        panic("the patterns of " + file_ + " up to line " + std::to_string(kept.line) +
              " compile to more than " + std::to_string(kRuleProgramsMost) +
              " instructions, more than a rule file may take");
      if (failing) continue;
      std::string().swap(kept.pattern);
      rule.clr = kept.clr;
      stack.Push(std::move(rule));
    }
    if (fault_) panic(*fault_);
    return stack;
  }

 private:
  struct Kept {
    std::string pattern;
    color clr;
    std::size_t line;
  };
  const std::string& file_;
  std::vector<Kept> kept_;
  std::optional<std::string> fault_;  // the first faulty entry's report, but for its pattern
  std::size_t count_ = 0;
};

}  // namespace

std::pair<Stack<regColor>, std::string> loadConfig(const std::string& configFilename) {
  RuleCollector rules(configFilename);
  {
    const std::string text = readWholeRegularFile(configFilename, kRuleFileReadLimit);
    const std::string err =
        yaml::decodeEntries(text, [&rules](yaml::Entry&& entry) { rules.take(std::move(entry)); });
    if (!err.empty()) panicLines(err);
  }  // the text can go before the patterns are compiled
  return {rules.finish(), std::string()};
}

}  // namespace tinct
