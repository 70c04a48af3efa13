#include "start/command_line.h"

#include <algorithm>

#include "platform/devices/mouse.h"
#include "platform/host/files.h"
#include "platform/host/system.h"
#include "platform/program/graphics_mode.h"
#include "platform/video/graphics.h"
#include "screen/input.h"
#include "settings/options_file.h"
#include "settings/settings.h"

namespace {

constexpr int wordsRead = 6;
const std::string currentDirectory = ".\\";

// The character at 1-based position, or 0 past the end of the text.
char charAt(const std::string& text, std::size_t position) {
  return position <= text.size() ? text[position - 1] : '\0';
}

// A digit from "0" up to the bound; any other character fails.
bool digitUpTo(char character, int bound) {
  return static_cast<uint8_t>(digitsValue(character)) <= bound;
}

bool scoreLimitWord(const std::string& word) {
  return word.size() == 3 && digitUpTo(word[0], 9) && digitUpTo(word[1], 9) &&
         digitUpTo(word[2], 9);
}

// "/" counts like "\" on this system.
bool separator(char character) { return character == '\\' || character == '/'; }

bool saveDirectoryWord(const std::string& word) {
  return separator(charAt(word, 1)) || charAt(word, 2) == ':' || leftChars(word, 2) == "..";
}

bool adapterWord(const std::string& word) {
  bool named =
      leftChars(word, 3) == "CGA" || leftChars(word, 3) == "ATT" || leftChars(word, 4) == "MCGA";
  return named && ((word.size() >= 5 && digitUpTo(word[4], 2)) ||
                   (word.size() >= 4 && digitUpTo(word[3], 2)));
}

void setSaveDirectory(const std::string& typed) {
  savePath = typed;  // as typed: an upper-cased path names another folder here
  char last = savePath.back();
  if (!separator(last) && last != ':') savePath += '\\';
  optionsProbe();
}

}  // namespace

std::string upperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string leftChars(const std::string& text, int n) {
  return text.substr(0, static_cast<std::size_t>(std::max(n, 0)));
}

int16_t digitsValue(char character) {
  return static_cast<int16_t>(static_cast<unsigned char>(character) - 48);
}

bool forcedAdapter(const std::string& upperWord, int& driver, int& mode) {
  if (leftChars(upperWord, 3) == "CGA" && digitUpTo(charAt(upperWord, 4), 2)) {
    driver = CGA;
    mode = digitsValue(charAt(upperWord, 4));
  } else if (leftChars(upperWord, 4) == "MCGA" && digitUpTo(charAt(upperWord, 5), 2)) {
    driver = MCGA;
    mode = digitsValue(charAt(upperWord, 5));
  } else if (leftChars(upperWord, 3) == "ATT" && digitUpTo(charAt(upperWord, 4), 3)) {
    driver = ATT400;
    mode = digitsValue(charAt(upperWord, 4));
  } else {
    return false;
  }
  return true;
}

void chooseAdapter(const std::string& firstWord) {
  if (forcedAdapter(upperCased(firstWord), graphDriver, graphMode)) return;
  graphDriver = DETECT;
  detectgraph(graphDriver, graphMode);
  if (graphDriver == VGA) graphDriver = MCGA;
  graphMode = 1;
}

bool supportedDriver(int driver) { return driver == CGA || driver == MCGA || driver == ATT400; }

void applyCommandWord(const std::string& typed) {
  if (typed.empty()) return;  // an empty word (never under DOS) names no one
  const std::string word = upperCased(typed);
  if (word == "NODISK") {
    noDisk = true;
  } else if (word == "GO") {
    skipIntro = true;
  } else if (word == "NOKEYBOARD" && mousePresent) {
    noKeyboard = true;
  } else if (scoreLimitWord(word)) {
    scoreLimit = 100 * digitsValue(word[0]) + 10 * digitsValue(word[1]) + digitsValue(word[2]);
  } else if (saveDirectoryWord(word)) {
    setSaveDirectory(typed);
  } else if (adapterWord(word)) {
    // chosen from the first word before graphics opened
  } else {
    playerName = leftChars(word, 8);
  }
}

void readCommandLine() {
  const int n = std::min(paramcount(), wordsRead);
  for (int i = 1; i <= n; ++i) applyCommandWord(paramstr(i));
}

namespace {

// True when the options file is there or can be made there.
bool optionsFileCanBeKept(const std::string& path) {
  DosFile file;
  const int opened = openText(file, path);
  if (opened == ioOk) {
    closeFile(file);
    return true;
  }
  // Only a file that is not there is created and erased again: one that exists
  // but cannot be opened is left alone, and so is its directory.
  if (opened != ioFileNotFound) return false;
  ioChecks = false;
  ioResult();
  const int created = createText(file, path);
  if (created == ioOk) closeFile(file);
  if (created == ioOk) eraseFile(path);
  const bool failed = created != ioOk || ioResult() != ioOk;
  ioChecks = true;
  return !failed;
}

}  // namespace

void optionsProbe() {
  const std::string path = savePath + optionsFileName;
  // Another game may be saving its options there: the probe writes only under the lock.
  lockFile(path);
  if (!optionsFileCanBeKept(path) || !filesCanBeWritten(path)) savePath.clear();
  unlockFile();
}

void settleSavePath() {
  // The current directory by its relative name: whatever its name holds (a backslash,
  // which a DOS path would take for a separator), however long it is, even when it can
  // no longer be named at all (removed under the game), the files go nowhere else.
  if (savePath.empty()) savePath = currentDirectory;
}
