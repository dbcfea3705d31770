#include "main.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "platform/abort.h"
#include "platform/fs.h"
#include "platform/output.h"
#include "platform/regex.h"
#include "platform/signals.h"
#include "tunables.h"

namespace tinct {

static_assert((kPaintWindow + 1) * kUnitRoom <= kOutputBufferSize,
              "a window's output must fit in the output buffer");

namespace {

// The status of `filename`; a failure other than "no such file" aborts.
FileStatus existingStatus(const std::string& filename) {
  FileStatus status = fileStatus(filename);
  if (status.error != 0 && status.error != ENOENT)
    panic(fileFailure("stat", filename, status.error));
  return status;
}

}  // namespace

bool fileExists(const std::string& filename) {
  return existingStatus(filename).error == 0;
}

FileStatus mustExist(const std::string& filename) {
  FileStatus status = existingStatus(filename);
  if (status.error != 0) panic("file does not exist");
  return status;
}

std::string_view extensionOf(std::string_view fileName) {
  for (std::size_t i = fileName.size(); i > 0; --i) {
    char c = fileName[i - 1];
    if (c == '/') break;
    if (c == '.') return fileName.substr(i - 1);
  }
  return {};
}

std::pair<bool, std::string> getConfig(std::string_view extension) {
  if (extension.empty()) return {false, {}};
  std::string path = "config/";
  path.append(extension.substr(1));
  path += ".conf";
  switch (int err = statError(path)) {
    case 0:
      return {true, path};
    // No such file, or none can be there: "config" is no directory (as in ~/.ssh, where it
    // is a file), or the name is longer than a file system holds.
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return {false, {}};
    default:
      panic(fileFailure("stat", path, err));
  }
}

void printFile(const std::string& fileName) {
  copyFile(fileName, standardOutput());
}

struct Painter::Pending {
  regColor rule;
  Matcher matches;
  std::size_t start = 0, end = 0;
  bool held = false;  // [start, end) is a match not yet wholly painted
  bool done = false;
};

Painter::Painter(Stack<regColor>& rules, const Subject& subject, std::size_t stretch) {
  // One per rule, in the order the rules are listed (the reverse of the stack's). A rule whose
  // pattern an earlier-listed rule has too finds the very matches that one paints first: it
  // could colour no byte, and is not searched at all.
  std::vector<regColor> popped;
  popped.reserve(rules.elements.size());
  for (auto [regclr, ok] = rules.Pop(); ok; std::tie(regclr, ok) = rules.Pop())
    popped.push_back(std::move(regclr));
  std::vector<bool> shadowed(popped.size(), false);
  std::unordered_set<std::string_view> seen;
  for (std::size_t k = popped.size(); k-- > 0;)
    shadowed[k] = !seen.insert(popped[k].re.source()).second;
  pending_.reserve(popped.size());
  for (std::size_t k = popped.size(); k-- > 0;) {
    if (shadowed[k]) continue;
    Matcher matches(popped[k].re, subject, stretch);
    pending_.push_back({std::move(popped[k]), matches});
  }
  // A rule searched over the whole text with no match near the start may have none at
  // all, and its first search would read the whole file before the first window: ask all
  // such rules at once instead. A rule whose matches cannot reach far is searched a
  // stretch at a time and needs no such answer; where it has no match in the first
  // stretch, it is likely rare, and one scan for all such rules spares each the stretches
  // where it has none; but not a rule that skips by itself to the few places where its
  // matches can start, which reads a stretch far faster alone than it is scanned in a set.
  std::vector<std::size_t> idle;
  std::vector<Matcher*> rare;
  std::vector<const Pattern*> rarePatterns;
  const std::size_t n = subject.text().size();
  for (std::size_t k = 0; k < pending_.size(); ++k) {
    Pending& p = pending_[k];
    const Reach& reach = p.rule.re.reach();
    if (reach.startOnly) continue;
    if (!reach.nearby()) {
      if (!p.matches.matchesWithin(kMatchProbe)) idle.push_back(k);
    } else if (!p.matches.matchesWithin(stretch)) {
      if (n <= stretch) {
        p.done = true;  // the look saw the whole text
      } else if (!p.matches.skipsAhead()) {
        rare.push_back(&p.matches);
        rarePatterns.push_back(&p.rule.re);
      }
    }
  }
  if (n <= kMatchProbe) {
    for (std::size_t k : idle) pending_[k].done = true;  // the look saw the whole text
  } else if (idle.size() >= 2) {
    std::vector<const Pattern*> patterns;
    patterns.reserve(idle.size());
    for (std::size_t k : idle) patterns.push_back(&pending_[k].rule.re);
    const std::vector<bool> found = haveMatches(patterns, subject);
    for (std::size_t j = 0; j < idle.size(); ++j) pending_[idle[j]].done = !found[j];
  }
  if (!rare.empty()) rare_ = std::make_unique<StretchSet>(rare, rarePatterns, subject, stretch);
}

Painter::~Painter() = default;

void Painter::passCovered(Pending& p, std::size_t from, std::size_t to, std::size_t coveredTo) {
  const std::size_t q = p.matches.position();
  if (q < from || q >= coveredTo) return;
  std::size_t free = coveredTo;
  if (q < to) {
    const std::uint8_t* marks = taken_.data();
    const void* z = std::memchr(marks + (q - from), 0, to - q);
    if (z != nullptr)
      free = from + static_cast<std::size_t>(static_cast<const std::uint8_t*>(z) - marks);
  }
  if (free > q) p.matches.passCovered(free);
}

void Painter::paint(Units& units) {
  const std::size_t from = units.begin, to = units.end();
  if (rare_) rare_->cover(to);
  taken_.assign(to - from, 0);
  // [to, coveredTo) is known to be painted by the rules done so far, in windows to come.
  std::size_t coveredTo = to;
  for (Pending& p : pending_) {
    for (;;) {
      if (!p.held && !p.done) {
        if (p.matches.canPass()) passCovered(p, from, to, coveredTo);
        // Only a match that starts in this window is needed now; a rule searched a
        // stretch at a time may say there is none yet.
        p.held = p.matches.next(p.start, p.end, to);
        p.done = !p.held && p.matches.finished();
      }
      if (!p.held || p.start >= to) break;
      applyColorWhereFree(units, taken_, p.start, p.end, p.rule.clr);
      if (p.end > to) break;
      p.held = false;
    }
    if (p.held && p.start <= coveredTo && p.end > coveredTo) coveredTo = p.end;
  }
}

void paintAndPrint(Stack<regColor>& rules, std::string_view data, Output& out, bool colorOn,
                   std::size_t window, const std::function<void(std::size_t)>& beforeWrite,
                   std::size_t stretch) {
  const Subject subject(data);
  Painter painter(rules, subject, stretch);
  const std::size_t n = data.size();
  // A window's output must fit in the buffer, which is empty when the window begins: then
  // nothing of it is written before `beforeWrite` has had its say.
  window =
      std::clamp<std::size_t>(window, 1, std::max<std::size_t>(out.capacity() / kUnitRoom, 2) - 1);
  Units units;
  out.flush();
  for (std::size_t from = 0; from < n;) {
    loadWindow(units, from, std::min(n, from + window), n);
    painter.paint(units);
    // The last character may reach a few bytes past the window; the next starts after it.
    const std::size_t next = printUnits(out, data, units, colorOn);
    if (beforeWrite) beforeWrite(next);
    out.flush();  // the reader works on this window while the next is matched
    from = next;
  }
}

void highlightFile(const std::string& fileName, const std::string& configFilename) {
  auto [regColorStack, err] = loadConfig(configFilename);
  if (!err.empty()) panic(err);
  Output& out = standardOutput();
  if (!colorSwitch()) {
    // Bare characters whatever the colours, so painting could not change a byte: stream.
    CharacterStream characters(out);
    readChunks(fileName, out, [&characters](std::string_view chunk) { characters.write(chunk); });
    characters.finish();
    return;
  }
  const InputFile input = loadInputFile(fileName);
  paintAndPrint(regColorStack, input.bytes(), out, true, kPaintWindow, [&](std::size_t end) {
    // What a shrunken file left in the mapping is not the file's: none of it is written.
    if (input.shrankBelow(end)) {
      out.discard();
      panic(input.readFailure());
    }
  });
}

int run(int argc, char** argv) {
  if (argc != 2) panic("ERROR: Invalid number of arguments");
  std::string fileName = argv[1];
  const FileStatus input = mustExist(fileName);
  // Copied into itself, a file would be read back as it is written, without end when
  // standard output appends: refused before anything is read or written.
  if (isSameNonEmptyFile(input, standardOutput().fd()))
    panic(quotedName(fileName) + ": input file is output file");
  auto [configExists, configFilename] = getConfig(extensionOf(fileName));
  if (configExists && colorSwitch()) resetColorOnSignals(kReset);
  if (!configExists)
    printFile(fileName);
  else
    highlightFile(fileName, configFilename);
  standardOutput().flush();
  standardOutput().close();
  return 0;
}

}  // namespace tinct
