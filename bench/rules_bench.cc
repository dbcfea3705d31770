// Matching throughput of each bundled rule file over its own sample: a language's rules
// should cost about what the C rules cost, so that no extension makes tinct slow.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "color.h"
#include "colorunit.h"
#include "config.h"
#include "main.h"
#include "tests/paint.h"

namespace {

namespace fs = std::filesystem;

// About this much input per rule file: large enough that building the patterns' automata
// is a small part of a run, as it is for a file worth colouring.
constexpr std::size_t kInputBytes = std::size_t{4} << 20;

fs::path examplesDir() {
  return fs::path(__FILE__).parent_path().parent_path() / "examples";
}

// The sample repeated whole until the text holds at least kInputBytes.
std::string repeatedSample(const fs::path& sample) {
  std::ifstream in(sample, std::ios::binary);
  const std::string once{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string text;
  if (once.empty()) return text;
  text.reserve(kInputBytes + once.size());
  while (text.size() < kInputBytes) text += once;
  return text;
}

// One rule file painted over its sample as a run paints it, as one window. The painter
// takes the rules off the stack, so every iteration loads the file afresh, off the clock.
void BM_Rules(benchmark::State& state, const fs::path& ruleFile, const fs::path& sample) {
  const std::string text = repeatedSample(sample);
  if (text.empty()) {
    state.SkipWithError(("no sample at " + sample.string()).c_str());
    return;
  }
  const tinct::color none = tinct::newColorMust("NONE");
  std::size_t rules = 0;
  tinct::Units units;
  for (auto _ : state) {
    state.PauseTiming();
    auto [stack, err] = tinct::loadConfig(ruleFile.string());
    rules = stack.elements.size();
    state.ResumeTiming();
    units = tinct::test::paintWhole(stack, text);
    benchmark::DoNotOptimize(units.colors.data());
  }
  const auto coloured = static_cast<double>(std::count_if(
      units.colors.begin(), units.colors.end(), [&](tinct::color c) { return c != none; }));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["rules"] = static_cast<double>(rules);
  state.counters["coloured"] = coloured / static_cast<double>(text.size());
}

// One benchmark per rule file, aliases included, since each extension has its own sample.
// The files are only listed here: the palette the loader needs may not exist yet.
[[maybe_unused]] const bool registered = [] {
  const fs::path dir = examplesDir() / "config";
  if (!fs::is_directory(dir)) return false;
  std::vector<fs::path> ruleFiles;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".conf") ruleFiles.push_back(entry.path());
  std::sort(ruleFiles.begin(), ruleFiles.end());
  for (const fs::path& ruleFile : ruleFiles) {
    const std::string ext = ruleFile.stem().string();
    benchmark::RegisterBenchmark(("BM_Rules/" + ext).c_str(), BM_Rules, ruleFile,
                                 examplesDir() / ("hello." + ext))
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
