// What each rule of one rule file costs on its own over one text, searched as the pass
// searches it window by window, and searched over the whole rest of the text each time, as
// the pass searched every rule before: where a rule file's time goes, rule by rule.
//
//   TINCT_PROFILE_INPUT=big.c build/rule_profile_bench --benchmark_counters_tabular=true
//   (TINCT_PROFILE_RULES=other.conf for another rule file than the bundled C one)
//
// A rule's share of the shared scan of rare rules is not counted here; nor is painting.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config.h"
#include "platform/regex.h"
#include "subject.h"
#include "tunables.h"

namespace {

struct Profiled {
  std::string text;
  std::vector<tinct::regColor> rules;  // in file order
};

Profiled& profiled() {
  static Profiled p;
  return p;
}

// The matches of rule k over the text; `window` bytes at a time, or the whole rest each
// search when 0.
void BM_Rule(benchmark::State& state, std::size_t k, std::size_t window) {
  const Profiled& p = profiled();
  const tinct::Subject subject(p.text);
  std::size_t matches = 0;
  for (auto _ : state) {
    tinct::Matcher matcher(p.rules[k].re, subject);
    matches = 0;
    const std::size_t n = p.text.size();
    for (std::size_t to = window == 0 ? n : window;; to = std::min(n, to + window)) {
      std::size_t s = 0, e = 0;
      while (matcher.next(s, e, window == 0 ? tinct::Matcher::kAnywhere : to)) ++matches;
      if (matcher.finished() || to >= n) break;
    }
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.text.size()));
  state.counters["matches"] = static_cast<double>(matches);
  const tinct::Reach& r = p.rules[k].re.reach();
  state.counters["nearby"] = r.nearby() ? 1 : 0;
  state.SetLabel(p.rules[k].re.source().substr(0, 48));
}

// Loaded and registered from main, once the palette the loader needs exists.
void registerRules() {
  const char* input = std::getenv("TINCT_PROFILE_INPUT");
  if (input == nullptr) return;
  const char* rules = std::getenv("TINCT_PROFILE_RULES");
  const std::string ruleFile =
      rules != nullptr ? rules : std::string(TINCT_SOURCE_DIR) + "/examples/config/c.conf";
  std::ifstream in(input, std::ios::binary);
  profiled().text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto [stack, err] = tinct::loadConfig(ruleFile);
  for (auto& rule : stack.elements) profiled().rules.push_back(std::move(rule));
  for (std::size_t k = 0; k < profiled().rules.size(); ++k) {
    for (std::size_t window : {std::size_t{0}, tinct::kPaintWindow}) {
      const std::string name =
          "BM_Rule/" + std::to_string(k + 1) + (window == 0 ? "/whole" : "/windows");
      benchmark::RegisterBenchmark(name.c_str(), BM_Rule, k, window)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1)
          ->Repetitions(3)
          ->ReportAggregatesOnly(true);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerRules();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
