#include "start/documentation.h"

#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/system.h"

namespace {

const std::string documentationFileName = "CRDMTCGA.DOC";
const std::string prompt = "HIT ANY KEY TO CONTINUE VIEWING CRDMTCGA.DOC, OR HIT ESCAPE TO EXIT.";
constexpr char escapeKey = 27;
constexpr int longestLine = 255;
constexpr int pageLines = 23;
// The most of the file that is read, the manual many times over: a larger file reads as
// ended there, so no page takes long to come, nor the window's close to be seen.
constexpr unsigned long long longestDocumentation = 1ULL << 20;

// Where cmake --install puts the file, beside the executable's bin folder.
std::string installedDocumentationPath() {
  const std::string dir = executableDirectory();
  if (dir.empty()) return "";
  return dir + "/../share/doc/cardomat/" + documentationFileName;
}

bool openDocumentation(DosFile& file) {
  if (openText(file, documentationFileName) != ioOk) {
    const std::string installed = installedDocumentationPath();
    if (installed.empty() || openHostText(file, installed) != ioOk) return false;
  }
  limitReading(file, longestDocumentation);
  return true;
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
      writeLine();
      ++count;
    } while (!endOfFile(file) && count != pageLines);
    writeLine();
    writeText(prompt);
    const char key = readOneKey();
    if (key == escapeKey || endOfFile(file)) break;
    clrscr();
    writeFileText(line);  // the last line of the page above heads the next one
    writeLine();
    count = 1;
  }
  closeFile(file);
  gotoxy(1, count + 2);
  clreol();
  gotoxy(1, count + 1);
  endProgram(0);
}
