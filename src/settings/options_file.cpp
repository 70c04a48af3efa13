#include "settings/options_file.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/mouse.h"
#include "settings/settings.h"
#include "settings/text_fields.h"

namespace {

std::string optionsPath() { return savePath + optionsFileName; }

char flagChar(bool flag) { return flag ? 'T' : 'F'; }

// The result of the open, or ioDiskReadError when the line could not be read.
int readOptionsLine(std::string& line) {
  DosFile file;
  if (int code = openText(file, optionsPath()); code != ioOk) return code;
  line = readLine(file, 255);
  const bool failed = file.failed;
  closeFile(file);
  return failed ? ioDiskReadError : ioOk;
}

// False when the file cannot be created.
bool writeOptionsFile() {
  if (noDisk) return false;
  if (mousePresent) setPointerShape(diskShape);
  DosFile file;
  lockFile(optionsPath());
  const bool created = createText(file, optionsPath()) == ioOk;
  if (created) {
    writeLine(file, optionsLine());
    closeFile(file);
  }
  unlockFile();
  selectPointerShape(pointerShape);
  return created;
}

// A file that cannot be deleted is left as it is, like one that cannot be
// replaced: the defaults then apply for this run.
void eraseOptionsFile() {
  const bool checks = ioChecks;
  ioChecks = false;
  eraseFile(optionsPath());
  if (checks) ioResult();
  ioChecks = checks;
}

// The settings of a run without an options file; a name from the command line goes too.
void applyFreshSettings() {
  applyDefaultSettings();
  playerName = "PLAYER";
  pointerShape = 1;
}

// The options of the file, or a fresh file of the defaults.
void loadOptionsFile() {
  std::string line;
  const int code = readOptionsLine(line);
  if (fileMissing(code)) {
    applyFreshSettings();
    saveSettings();
    return;
  }
  if (code != ioOk) {
    // A file that cannot be read is never replaced: the run goes on as under NODISK.
    applyDefaultSettings();
    pointerShape = 1;
    return;
  }
  if (!optionsLineWellFormed(line)) {
    eraseOptionsFile();
    applyFreshSettings();
    // The fresh file's line is read on; without a fresh file the defaults stay.
    if (!writeOptionsFile()) return;
    line = optionsLine();
  }
  applyOptionsLine(line);
}

}  // namespace

bool optionsLineWellFormed(const std::string& line) {
  return (line.size() == 17 || line.size() == 19) && isDigitChar(line[8]) && isDigitChar(line[9]) &&
         isDigitChar(line[10]);
}

void applyOptionsLine(const std::string& fileLine) {
  if (!optionsLineWellFormed(fileLine)) return;
  std::string line = fileLine;
  if (line.size() == 17) line += "55";  // older files lack the bonuses
  if (playerName == "PLAYER") playerName = withoutTrailingSpaces(line.substr(0, 8));
  if (scoreLimit == 0) scoreLimit = (line[8] - '0') * 100 + (line[9] - '0') * 10 + (line[10] - '0');
  sortByRank = line[11] == 'T';
  bigCards = line[12] == 'T';
  oklahoma = line[13] == 'T';
  easyGame = line[14] == 'T';
  proGame = line[14] == 'P';  // a reader that knows only 'T' takes it for a normal game
  knocking = line[15] == 'T';
  ginBonus = line[17] == '5' ? 25 : 20;
  undercutBonus = line[18] == '5' ? 25 : 10;
  // No range check: selectPointerShape ignores a number outside 0..7.
  pointerShape = static_cast<unsigned char>(line[16]) - '0';
  if (!mousePresent) {
    storedPointerShape = pointerShape;
    pointerShape = 0;
  }
}

std::string optionsLine() {
  std::string line = nameField(playerName);
  const std::string limit = std::to_string(std::clamp(scoreLimit, 0, 999));
  line += std::string(3 - limit.size(), '0') + limit;
  for (bool flag : {sortByRank, bigCards, oklahoma}) line += flagChar(flag);
  line += proGame ? 'P' : flagChar(easyGame);
  line += flagChar(knocking);
  line += static_cast<char>('0' + (storedPointerShape != 0 ? storedPointerShape : pointerShape));
  line += ginBonus == 25 ? '5' : '0';
  line += undercutBonus == 25 ? '5' : '0';
  return line;
}

void saveSettings() { writeOptionsFile(); }

void loadSettings() {
  if (noDisk) {
    applyDefaultSettings();
    pointerShape = 1;
    return;
  }
  // Another game may be probing the directory or saving its options there: the read,
  // the erase of a malformed file and the fresh file all happen under the lock.
  lockFile(optionsPath());
  loadOptionsFile();
  unlockFile();
}
