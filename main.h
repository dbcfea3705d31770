// The command driver and the highlighting pass.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "colorunit.h"
#include "config.h"
#include "platform/fs.h"
#include "platform/regex.h"
#include "subject.h"

namespace tinct {

/// True when the status of `filename` can be had, links followed, whatever kind of file it
/// is; false when the path does not exist; any other failure aborts with a "stat" failure.
bool fileExists(const std::string& filename);

/// Aborts with "file does not exist" unless `fileExists(filename)`; otherwise returns the
/// status it found, so that the caller need not ask for it again.
FileStatus mustExist(const std::string& filename);

/// The extension of `fileName` from its last dot, dot included, or empty when a "/" or the
/// start of the name comes first.
std::string_view extensionOf(std::string_view fileName);

/// The rule file for `extension`: (true, "config/<extension without dot>.conf") when that
/// path exists under the working directory, else (false, ""); also (false, "") when no such
/// file can be there (a path component that is no directory, a name too long). Any other
/// failure of the lookup aborts with a "stat" failure.
std::pair<bool, std::string> getConfig(std::string_view extension);

/// Copies the file to standard output unchanged; `main` has made sure that it exists.
void printFile(const std::string& fileName);

/// Every rule's matches over one text, painted onto one window of units after another.
class Painter {
 public:
  /// Takes every rule off the stack; `subject`, the text the patterns read, must outlive
  /// the painter. Rules with no match near the start are asked at once, in one pass,
  /// whether they have any, so that no search reads the whole text before the first
  /// window only to find nothing.
  /// `stretch` is the matchers' (see `Matcher`).
  Painter(Stack<regColor>& rules, const Subject& subject, std::size_t stretch = kSearchStretch);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  /// Paints the matches that cover the window of `units` onto it, first rule first, each
  /// only on the bytes no rule before it has painted, so that where matches overlap the
  /// rule listed first in the rule file has the final say. A rule's search passes over
  /// bytes the rules before it have all painted, where it can (`Matcher::passCovered`).
  /// Each window must begin at or after the end of the one before; a match reaching beyond
  /// a window is kept for the next.
  void paint(Units& units);

 private:
  struct Pending;
  // Moves p's next search past what the rules before it paint from there on: the window's
  // bytes marked taken, and up to `coveredTo` beyond its end.
  void passCovered(Pending& p, std::size_t from, std::size_t to, std::size_t coveredTo);

  std::vector<Pending> pending_;      // in the order the rules are listed
  std::unique_ptr<StretchSet> rare_;  // the rules searched a stretch at a time, seldom matched
  std::vector<std::uint8_t> taken_;   // per byte of the window: painted by a rule already
};

/// Paints and prints `data` window by window, so that the terminal is kept busy while the
/// rules are matched and the colours of only one window are ever held: each character
/// ends in the colour its first byte has with the whole text painted as one window, and
/// the output is the same. `beforeWrite` is called with the input offset each window's
/// output reaches, before any of it is written: a window's output always fits in the
/// buffer, so `window` is made smaller where the buffer would not hold it.
/// `stretch` is the matchers' (see `Matcher`).
void paintAndPrint(Stack<regColor>& rules, std::string_view data, Output& out, bool colorOn,
                   std::size_t window, const std::function<void(std::size_t)>& beforeWrite = {},
                   std::size_t stretch = kSearchStretch);

/// The coloured branch: rules first, so a faulty rule file is reported before the input is
/// read; then the units, painted and printed.
void highlightFile(const std::string& fileName, const std::string& configFilename);

/// The whole program; returns the exit status of a run that did not abort.
int run(int argc, char** argv);

}  // namespace tinct
