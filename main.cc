#include "main.h"

#include <cerrno>

#include "platform/abort.h"
#include "platform/fs.h"
#include "platform/output.h"
#include "platform/regex.h"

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
  paintRules(regColorStack, units);
  printUnits(out, units, true);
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
