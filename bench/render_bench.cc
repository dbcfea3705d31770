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
#include "tests/capture.h"
#include "tests/paint.h"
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

// A text and its units: the whole text painted as one window.
struct Painted {
  std::string text;
  tinct::Units units;
};

// The text painted by the bundled C rules as a run paints them, so the colours change as
// often as they do in real output. A rule file that cannot be loaded ends the run with its
// report.
const Painted& paintedText() {
  static const Painted painted = [] {
    Painted p{cText(), {}};
    auto [rules, err] = tinct::loadConfig(tinct::bench::bundledCRules());
    p.units = tinct::test::paintWhole(rules, p.text);
    return p;
  }();
  return painted;
}

const Painted& unpaintedText() {
  static const Painted painted = [] {
    Painted p{cText(), {}};
    p.units = tinct::test::unitsOf(p.text, tinct::newColorMust("NONE"));
    return p;
  }();
  return painted;
}

// Bytes written per input byte, counted once outside the timing: the output of one run
// into a memory file.
double framedBytesPerByte(const Painted& p, bool colorOn) {
  const std::string out = tinct::test::capture(
      [&](tinct::Output& o) { tinct::printUnits(o, p.text, p.units, colorOn); },
      tinct::kOutputBufferSize);
  return static_cast<double>(out.size()) / static_cast<double>(p.text.size());
}

void printUnitsOver(benchmark::State& state, const Painted& p, bool colorOn) {
  NullOutput out;
  for (auto _ : state) {
    tinct::printUnits(out.get(), p.text, p.units, colorOn);
    out.get().flush();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.text.size()));
  state.counters["out_per_in"] = framedBytesPerByte(p, colorOn);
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

// The colour-off stream over `text`, handed over in the chunks a read returns.
void streamCharactersOver(benchmark::State& state, const std::string& text) {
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

// What a run with colour off streams instead: the characters of each chunk as it is read.
// Argument: one byte from 0x80 up every N bytes (0: none), as text beyond ASCII has.
void BM_PrintCharacters(benchmark::State& state) {
  std::string text = cText();
  const auto every = static_cast<std::size_t>(state.range(0));
  for (std::size_t i = every; every > 0 && i < text.size(); i += every)
    text[i] = static_cast<char>(0xE9);
  streamCharactersOver(state, text);
}
BENCHMARK(BM_PrintCharacters)->Arg(0)->Arg(1000)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Prose beyond ASCII, painted by a word rule: each character is a sequence of two or three
// bytes, framed once.
const Painted& paintedProse() {
  static const Painted painted = [] {
    Painted p{tinct::bench::utf8Prose(), {}};
    auto rules = tinct::test::rulesOf({{"\\pL+", "CYAN"}}, [](const std::string&) {});
    p.units = tinct::test::paintWhole(rules, p.text);
    return p;
  }();
  return painted;
}

void BM_PrintUnits_ColourOnUtf8Prose(benchmark::State& state) {
  printUnitsOver(state, paintedProse(), true);
}
BENCHMARK(BM_PrintUnits_ColourOnUtf8Prose)->Unit(benchmark::kMillisecond);

// The colour-off stream over the same prose, where valid text is copied as it stands.
void BM_PrintCharacters_Utf8Prose(benchmark::State& state) {
  streamCharactersOver(state, tinct::bench::utf8Prose());
}
BENCHMARK(BM_PrintCharacters_Utf8Prose)->Unit(benchmark::kMillisecond);

}  // namespace
