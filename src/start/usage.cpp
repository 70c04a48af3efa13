/*
 * Builds the help text, prints it to the console and ends the program. usageLines pairs each text
 * with the length it has to fill, and padded adds the missing spaces as the result is put
 * together. When the game runs in a web page, the lines on how words are given change their
 * wording, while the number of lines and their set lengths stay the same.
 */
#include "start/usage.h"

#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/host/system.h"
#include "platform/program/console.h"
#include "start/start_values.h"

namespace {

struct UsageLine {
  std::string text;
  std::size_t paddedLength;  // 0: as it stands
};

std::string padded(const UsageLine& line) {
  std::string text = line.text;
  // The 57 characters of the LIST line gain 7 spaces to reach 64. A text already longer is left
  // whole; without the test the unsigned subtraction would wrap to a huge count.
  if (text.size() < line.paddedLength) text.append(line.paddedLength - text.size(), ' ');
  return text;
}

// The 22 lines, trailing spaces included; the page's speak of the words of its address.
std::vector<std::string> usageLines() {
  const bool page = runsInPage();
  // Both wordings of a line share one padded length, so the shorter one simply ends in more
  // spaces.
  const UsageLine lines[] = {
      {"Cardomat CGA, by " + makerName + ".   Version: " + versionText + "   " + consoleNoticeText,
       0},
      {"", 0},
      {page ? "Up to Six words of the page's address (words=...) can be used."
            : "Up to Six command line parameters can be used.",
       0},
      {"", 0},
      {"    NODISK     - Disables all disk access (stats, options, high scores)", 72},
      {"    NOKEYBOARD - Disables all keyboard input for the game, mouse only.", 72},
      {"    GO         - Bypass intro screen and go directly to game play.", 72},
      {"    The score LIMIT will be set to any three digit number passed.", 72},
      {"    The save file PATH will be used for any valid dos path passed.", 72},
      {"    The player NAME will be the last unrecognized parameter passed.", 72},
      {"", 0},
      {page ? "Words can be used in any order and are case insensitive, except for name."
            : "Parameters can be used in any order and are case insensitive, except for name.",
       0},
      {page ? "Example:  index.html?words=go+038+NoDisk+Quix"
            : "Example:  CRDMTCGA go 038 NoDisk Quix C:\\games",
       78},
      {"", 0},
      {page ? "Five other non-game words are:" : "Five other non-game command line options are:",
       64},
      {"    LIST     - Lists the contents of the statistics file.", 64},
      {"    VIEW     - Views the contents of the documentation file.", 64},
      {"    CGAx     - Forces CGA mode when video autodetect fails.", 64},
      {"    MCGAx    - Forces MCGA mode when video autodetect fails.", 64},
      {"    ATTx     - Forces AT&T mode when video autodetect fails.", 64},
      {"The \"x\" value after the last three options sets a color mode: 0, 1 or 2", 0},
      {page ? "These non-game words must be the first word given."
            : "These non-game options must be the first parameter given.",
       64},
  };
  std::vector<std::string> result;
  for (const UsageLine& line : lines) result.push_back(padded(line));
  return result;
}

}  // namespace

// Ends with exit code 0, so runConsoleFunction goes no further once the help is shown.
void printUsage() {
  for (const std::string& line : usageLines()) consoleWriteLine(line);
  endProgram(0);
}
