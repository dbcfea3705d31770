#include "main.h"

#include <algorithm>
#include <cerrno>
#include <tuple>
#include <vector>

#include "platform/abort.h"
#include "platform/fs.h"
#include "platform/output.h"
#include "platform/regex.h"
#include "tunables.h"

namespace tinct {

bool fileExists(const std::string& filename) {
  int err = statError(filename);
  if (err == 0) return true;
  if (err == ENOENT) return false;
  panic(fileFailure("stat", filename, err));
}

void mustExist(const std::string& filename) {
  if (!fileExists(filename)) panic("file does not exist");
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
  if (fileExists(path)) return {true, path};
  return {false, {}};
}

void printFile(const std::string& fileName) {
  mustExist(fileName);
  copyFile(fileName, standardOutput());
}

void paintRules(Stack<regColor>& rules, Units& units) {
  Subject subject(units.data);
  for (;;) {
    auto [regclr, ok] = rules.Pop();
    if (!ok) break;
    Matcher matches(regclr.re, subject);
    for (std::size_t start, end; matches.next(start, end);)
      applyColor(units, start, end, regclr.clr);
  }
}

void paintAndPrint(Stack<regColor>& rules, Units& units, Output& out, bool colorOn,
                   std::size_t window) {
  Subject subject(units.data);
  // One per rule, in the order the rules come off the stack.
  struct Pending {
    regColor rule;
    Matcher matches;
    std::size_t start = 0, end = 0;
    bool held = false;  // [start, end) is a match not yet wholly painted
    bool done = false;
  };
  std::vector<Pending> pending;
  pending.reserve(rules.elements.size());
  for (auto [regclr, ok] = rules.Pop(); ok; std::tie(regclr, ok) = rules.Pop()) {
    Matcher matches(regclr.re, subject);
    pending.push_back({std::move(regclr), matches});
  }
  const std::size_t n = units.size();
  window = std::max<std::size_t>(window, 1);
  for (std::size_t from = 0; from < n;) {
    const std::size_t to = std::min(n, from + window);
    for (Pending& p : pending) {
      for (;;) {
        if (!p.held && !p.done) {
          p.held = p.matches.next(p.start, p.end);
          p.done = !p.held;
        }
        if (!p.held || p.start >= to) break;
        applyColor(units, std::max(p.start, from), std::min(p.end, to), p.rule.clr);
        if (p.end > to) break;
        p.held = false;
      }
    }
    printUnits(out, units, from, to, colorOn);
    out.flush();  // the reader works on this window while the next is matched
    from = to;
  }
}

void highlightFile(const std::string& fileName, const std::string& configFilename) {
  auto [regColorStack, err] = loadConfig(configFilename);
  if (!err.empty()) panic(err);
  Output& out = standardOutput();
  if (!colorSwitch()) {
    // Bare characters whatever the colours, so painting could not change a byte: stream.
    readChunks(fileName, [&out](std::string_view chunk) { printCharacters(out, chunk); });
    return;
  }
  Units units = loadInputFile(fileName);
  paintAndPrint(regColorStack, units, out, true, kPaintWindow);
}

int run(int argc, char** argv) {
  if (argc != 2) panic("ERROR: Invalid number of arguments");
  std::string fileName = argv[1];
  mustExist(fileName);
  auto [configExists, configFilename] = getConfig(extensionOf(fileName));
  if (!configExists)
    printFile(fileName);
  else
    highlightFile(fileName, configFilename);
  standardOutput().flush();
  return 0;
}

}  // namespace tinct
