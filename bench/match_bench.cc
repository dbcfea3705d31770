// Matching throughput, one rule at a time, over generated C text: where the time of the
// coloured branch goes before a byte is printed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "c_text.h"
#include "color.h"
#include "colorunit.h"
#include "config.h"
#include "platform/regex.h"
#include "subject.h"
#include "utf8_text.h"

namespace {

using tinct::bench::cText;

// The input as the patterns see it: a validity scan on clean text, a re-encoded copy and
// its offset table when some bytes are not UTF-8.
void BM_Subject(benchmark::State& state) {
  std::string text = cText();
  for (std::size_t i = 0; i < text.size() && state.range(0) > 0;
       i += static_cast<std::size_t>(state.range(0)))
    text[i] = static_cast<char>(0xFF);
  for (auto _ : state) {
    tinct::Subject subject(text);
    benchmark::DoNotOptimize(subject.text().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// 0: valid UTF-8 throughout; otherwise one invalid byte every N.
BENCHMARK(BM_Subject)->Arg(0)->Arg(4096)->Arg(64)->Unit(benchmark::kMillisecond);

// The bundled C rules, or none with the benchmark marked skipped.
std::optional<tinct::Stack<tinct::regColor>> bundledRules(benchmark::State& state) {
  const std::string path = tinct::bench::bundledCRules();
  if (!std::filesystem::exists(path)) {
    state.SkipWithError(("no rule file at " + path).c_str());
    return std::nullopt;
  }
  auto [rules, err] = tinct::loadConfig(path);
  if (!err.empty()) {
    state.SkipWithError(err.c_str());
    return std::nullopt;
  }
  return std::move(rules);
}

// The bundled C rule file whole, painted as a run paints it: last rule first.
void BM_PaintBundledCRules(benchmark::State& state) {
  const std::string& text = cText();
  auto loaded = bundledRules(state);
  if (!loaded) return;
  const auto& rules = *loaded;
  tinct::Subject subject(text);
  tinct::Units units;
  for (auto _ : state) {
    tinct::loadWindow(units, 0, text.size(), text.size());
    for (auto it = rules.elements.rbegin(); it != rules.elements.rend(); ++it) {
      tinct::Matcher m(it->re, subject);
      for (std::size_t s, e; m.next(s, e);) tinct::applyColor(units, s, e, it->clr);
    }
    benchmark::DoNotOptimize(units.colors.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["rules"] = static_cast<double>(rules.elements.size());
}
BENCHMARK(BM_PaintBundledCRules)->Unit(benchmark::kMillisecond);

// Each rule of the bundled file alone, to show which of them the whole pass waits on.
void BM_BundledRule(benchmark::State& state) {
  const std::string& text = cText();
  auto loaded = bundledRules(state);
  if (!loaded) return;
  const auto& rules = *loaded;
  const auto i = static_cast<std::size_t>(state.range(0));
  if (i >= rules.elements.size()) {
    state.SkipWithError("no such rule");
    return;
  }
  const tinct::regColor& rule = rules.elements[i];
  tinct::Subject subject(text);
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    tinct::Matcher m(rule.re, subject);
    for (std::size_t s, e; m.next(s, e);) ++matches;
    benchmark::DoNotOptimize(matches);
  }
  std::string label(rule.clr.name());
  label += ' ';
  label += rule.re.source().substr(0, 48);
  state.SetLabel(label);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["matches"] = static_cast<double>(matches);
}

// As many as the file has entries: one per line that is neither blank nor a comment. The
// file is only counted here, since the palette the loader needs may not exist yet.
[[maybe_unused]] const bool bundledRegistered = [] {
  std::ifstream in(tinct::bench::bundledCRules());
  int entries = 0;
  for (std::string line; std::getline(in, line);) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at != std::string::npos && line[at] != '#') ++entries;
  }
  if (entries > 0)
    benchmark::RegisterBenchmark("BM_BundledRule", BM_BundledRule)
        ->DenseRange(0, entries - 1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

namespace {

// The check of the text that must see all of it before the first match, over prose beyond
// ASCII: valid throughout, so no copy is made.
void BM_Subject_Utf8Prose(benchmark::State& state) {
  const std::string& text = tinct::bench::utf8Prose();
  for (auto _ : state) {
    tinct::Subject subject(text);
    benchmark::DoNotOptimize(subject.text().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Subject_Utf8Prose)->Unit(benchmark::kMillisecond);

}  // namespace
