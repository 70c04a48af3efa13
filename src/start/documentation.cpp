#include "start/documentation.h"

#include <string>

#include "platform/devices/keyboard.h"
#include "platform/host/files.h"
#include "platform/host/system.h"
#include "platform/program/console.h"
#include "platform/program/reads.h"

namespace {

const std::string documentationFileName = "CRDMTCGA.DOC";
const std::string prompt = "HIT ANY KEY TO CONTINUE VIEWING CRDMTCGA.DOC, OR HIT ESCAPE TO EXIT.";
constexpr char escapeKey = 27;
constexpr int longestLine = 255;
constexpr int pageLines = 23;

// Where cmake --install puts the file, beside the executable's bin folder.
std::string installedDocumentationPath() {
  const std::string dir = executableDirectory();
  if (dir.empty()) return "";
  return dir + "/../share/doc/cardomat/" + documentationFileName;
}

bool openDocumentation(DosFile& file) {
  if (openText(file, documentationFileName) == ioOk) return true;
  const std::string installed = installedDocumentationPath();
  return !installed.empty() && openHostText(file, installed) == ioOk;
}

// A key; a cursor or function key (0 and its scan code) counts as one.
char readOneKey() {
  char key = readkey();
  if (key == 0) readkey();
  return key;
}

}  // namespace

void viewDocumentation() {
  DosFile file;
  if (!openDocumentation(file)) return;
  clrscr();
  int count = 0;
  std::string line;
  for (;;) {
    do {
      line = readLine(file, longestLine);
      writeFileText(line);
      consoleWriteLine();
      ++count;
    } while (!endOfFile(file) && count != pageLines);
    consoleWriteLine();
    consoleWrite(prompt);
    const char key = readOneKey();
    if (key == escapeKey || endOfFile(file)) break;
    clrscr();
    writeFileText(line);  // the last line of the page above heads the next one
    consoleWriteLine();
    count = 1;
  }
  closeFile(file);
  gotoxy(1, count + 2);
  clreol();
  gotoxy(1, count + 1);
  endProgram(0);
}
