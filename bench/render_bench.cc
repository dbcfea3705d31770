// Throughput of the print loops into /dev/null, so that the figure is our own work and
// one cheap write call per buffer, not what a terminal costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "c_text.h"
#include "color.h"
#include "colorunit.h"
#include "config.h"
#include "platform/output.h"
#include "platform/regex.h"
#include "subject.h"
#include "tunables.h"
#include "utf8_text.h"

namespace {

using tinct::bench::cText;

class NullOutput {
 public:
  NullOutput()
      : fd_(::open("/dev/null", O_WRONLY | O_CLOEXEC)),
        out_(fd_, "/dev/null", tinct::kOutputBufferSize) {}
  ~NullOutput() { ::close(fd_); }
  tinct::Output& get() { return out_; }

 private:
  int fd_;
  tinct::Output out_;
};

// The text painted by the bundled C rules, last rule first as a run paints them, so the
// colours change as often as they do in real output. A rule file that cannot be loaded
// ends the run with its report.
const tinct::Units& paintedText() {
  static const tinct::Units units = [] {
    tinct::Units u;
    u.data = cText();
    u.colors.assign(u.size(), tinct::newColorMust("NONE"));
    tinct::Subject subject(u.data);
    auto [rules, err] = tinct::loadConfig(tinct::bench::bundledCRules());
    for (auto rule = rules.elements.rbegin(); rule != rules.elements.rend(); ++rule) {
      tinct::Matcher m(rule->re, subject);
      for (std::size_t s, e; m.next(s, e);) tinct::applyColor(u, s, e, rule->clr);
    }
    return u;
  }();
  return units;
}

const tinct::Units& unpaintedText() {
  static const tinct::Units units = [] {
    tinct::Units u;
    u.data = cText();
    u.colors.assign(u.size(), tinct::newColorMust("NONE"));
    return u;
  }();
  return units;
}

// Bytes written per input byte, counted once outside the timing.
double framedBytesPerByte(const tinct::Units& units, bool colorOn) {
  std::size_t n = 0;
  tinct::forEachUnit(units, [&](const tinct::colorunit& unit) {
    const tinct::Style* style = unit.clr.colorObj();
    n += unit.ch.size();
    if (colorOn && !style->neverColor) n += style->open.size() + tinct::kReset.size();
  });
  return static_cast<double>(n) / static_cast<double>(units.size());
}

void printUnitsOver(benchmark::State& state, const tinct::Units& units, bool colorOn) {
  NullOutput out;
  for (auto _ : state) {
    tinct::printUnits(out.get(), units, colorOn);
    out.get().flush();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * units.size()));
  state.counters["out_per_in"] = framedBytesPerByte(units, colorOn);
}

// The coloured branch's print loop with colour on: a frame per byte.
void BM_PrintUnits_ColourOn(benchmark::State& state) {
  printUnitsOver(state, paintedText(), true);
}
BENCHMARK(BM_PrintUnits_ColourOn)->Unit(benchmark::kMillisecond);

// Every unit NONE: the shortest frame, the most regular table walk.
void BM_PrintUnits_ColourOnAllNone(benchmark::State& state) {
  printUnitsOver(state, unpaintedText(), true);
}
BENCHMARK(BM_PrintUnits_ColourOnAllNone)->Unit(benchmark::kMillisecond);

// The same loop with colour off: bare characters through the frame table.
void BM_PrintUnits_ColourOff(benchmark::State& state) {
  printUnitsOver(state, paintedText(), false);
}
BENCHMARK(BM_PrintUnits_ColourOff)->Unit(benchmark::kMillisecond);

// What a run with colour off streams instead: the characters of each chunk as it is read.
// Argument: one byte from 0x80 up every N bytes (0: none), as text beyond ASCII has.
void BM_PrintCharacters(benchmark::State& state) {
  std::string text = cText();
  const auto every = static_cast<std::size_t>(state.range(0));
  for (std::size_t i = every; every > 0 && i < text.size(); i += every)
    text[i] = static_cast<char>(0xE9);
  NullOutput out;
  const std::size_t chunk = tinct::kReadChunkSize;
  for (auto _ : state) {
    for (std::size_t at = 0; at < text.size(); at += chunk)
      tinct::printCharacters(out.get(), std::string_view(text).substr(at, chunk));
    out.get().flush();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PrintCharacters)->Arg(0)->Arg(1000)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Prose beyond ASCII, painted by a word rule: each character is a sequence of two or three
// bytes, framed once.
const tinct::Units& paintedProse() {
  static const tinct::Units units = [] {
    tinct::Units u;
    u.data = tinct::bench::utf8Prose();
    u.colors.assign(u.size(), tinct::newColorMust("NONE"));
    tinct::Subject subject(u.data);
    tinct::Pattern p;
    if (tinct::compilePattern("\\pL+", p).empty()) {
      tinct::Matcher m(p, subject);
      for (std::size_t s, e; m.next(s, e);) tinct::applyColor(u, s, e, tinct::newColorMust("CYAN"));
    }
    return u;
  }();
  return units;
}

void BM_PrintUnits_ColourOnUtf8Prose(benchmark::State& state) {
  printUnitsOver(state, paintedProse(), true);
}
BENCHMARK(BM_PrintUnits_ColourOnUtf8Prose)->Unit(benchmark::kMillisecond);

// The colour-off stream over the same prose, where valid text is copied as it stands.
void BM_PrintCharacters_Utf8Prose(benchmark::State& state) {
  const std::string& text = tinct::bench::utf8Prose();
  NullOutput out;
  const std::size_t chunk = tinct::kReadChunkSize;
  for (auto _ : state) {
    tinct::CharacterStream stream(out.get());
    for (std::size_t at = 0; at < text.size(); at += chunk)
      stream.write(std::string_view(text).substr(at, chunk));
    stream.finish();
    out.get().flush();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PrintCharacters_Utf8Prose)->Unit(benchmark::kMillisecond);

}  // namespace
