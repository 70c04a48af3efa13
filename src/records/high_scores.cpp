#include "records/high_scores.h"

#include <algorithm>

#include "cards/cards.h"
#include "platform/devices/mouse.h"
#include "platform/host/files.h"
#include "platform/program/clock.h"
#include "records/record_file.h"
#include "records/scramble.h"
#include "settings/settings.h"

namespace {

constexpr std::size_t entryLength = highScoreEntryLength;
constexpr std::size_t listBytes = entryLength * highScoreEntries;

std::string highScorePath(const std::string& savePath) { return savePath + highScoreFileName; }

// Two digits, with a space before a single one.
std::string twoDigits(int value) { return numberField(value, 2); }

std::string fourDigits(int value) {
  // The clamp keeps the number to four digits, so the count of zeros cannot wrap below zero; 987
  // becomes "0987".
  std::string digits = std::to_string(std::clamp(value, 0, 9999));
  return std::string(4 - digits.size(), '0') + digits;
}

// An old line of another length would shift every later entry of the file.
std::string fittedEntry(std::string line) {
  line.resize(entryLength, ' ');
  return line;
}

// An old list as its conversion stores it: 20 entries, a filler for an empty or missing line.
struct OldList {
  int code = ioOk;  // the open's
  std::vector<std::string> entries;
  bool wellFormed = true;  // every line an entry or empty
  bool wholeFileRead = false;
  bool failed = false;
  bool link = false;
};

OldList readOldList(const std::string& path) {
  OldList old;
  DosFile file;
  if (old.code = openText(file, path); old.code != ioOk) return old;
  limitReading(file, oldFormBytes);
  for (int i = 0; i < highScoreEntries; ++i) {
    const std::string line = readLine(file, 80);
    old.wellFormed = old.wellFormed && (line.empty() || highScoreEntryWellFormed(line));
    old.entries.push_back(line.empty() ? fillerEntry : fittedEntry(line));
  }
  old.wholeFileRead = endOfFile(file) && file.size <= oldFormBytes;
  old.failed = file.failed;
  old.link = file.link;
  closeFile(file);
  return old;
}

// False when the file cannot be created.
bool writeList(const std::string& path, const std::vector<std::string>& entries) {
  std::string bytes;
  for (const std::string& entry : entries) bytes += scrambleRecord(entry);
  return writeRecordBytes(path, bytes);
}

// The first list: the match's entry when it counts, then fillers.
void createHighScores(const std::string& path, const std::string& entry) {
  const bool counts = handNumber != 0 && finalPlayerScore > 0;
  std::vector<std::string> entries(highScoreEntries, fillerEntry);
  if (counts) entries[0] = entry;
  // writeList stands first so that the file is created even when the match does not count; place 1
  // needs both.
  highScorePlace = writeList(path, entries) && counts ? 1 : 0;
}

// Behind a link only a list the game could have written is rewritten, for the target
// may be any file: whole entries, no more than 20, each with the structure of an entry.
bool listIsTheGames(const RecordBytes& file, const HighScoreList& list) {
  if (!file.link) return true;
  if (file.size > listBytes || file.size % entryLength != 0) return false;
  const std::size_t read = file.bytes.size() / entryLength;
  return std::all_of(list.entries.begin(), list.entries.begin() + long(read),
                     highScoreEntryWellFormed);
}

// The result of readRecordFile, or that of a file that is not the game's.
int readList(const std::string& path, HighScoreList& list) {
  const RecordBytes file = readRecordFile(path, listBytes);
  if (file.code != ioOk) return file.code;
  list = readHighScoreList(file.bytes);
  return listIsTheGames(file, list) ? ioOk : notTheGamesFile(path);
}

// An old list as its conversion stores it, to be written whole; false when it is not to be
// written (or, behind a link, is not the game's).
bool readOldListWhole(const std::string& path, HighScoreList& list) {
  const OldList old = readOldList(path);
  if (old.code == ioOk && old.link && !(old.wellFormed && old.wholeFileRead)) {
    notTheGamesFile(path);
    return false;
  }
  if (old.code != ioOk || old.failed) return false;
  list.entries = old.entries;
  list.damaged = true;
  return true;
}

// The entry into the list read from the file, in one write: an old list is converted by it.
void enterHighScore(const std::string& path, bool oldForm, const std::string& entry) {
  HighScoreList list;
  if (oldForm ? !readOldListWhole(path, list) : readList(path, list) != ioOk) return;
  const int place = placeInList(list.entries, matchAverage, handNumber, finalPlayerScore);
  if (place == 0 && !list.damaged) return;
  if (place > 0) {
    list.entries.insert(list.entries.begin() + (place - 1), entry);
    list.entries.pop_back();
  }
  if (writeList(path, list.entries)) highScorePlace = place;
}

}  // namespace

bool highScoreEntryWellFormed(const std::string& entry) {
  // The length comes first because the later tests index up to the last column. The lambdas below
  // count columns from 1, these indexes from 0.
  if (entry.size() != entryLength) return false;
  if (entry.compare(20, 5, "FALSE") != 0 && entry.compare(20, 5, "TRUE ") != 0) return false;
  if (entry[27] != '/' || entry[30] != '/') return false;
  // The number fields hold digits or spaces, the year digits; the name is not examined.
  auto digitsOrSpaces = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      const char c = entry[std::size_t(i - 1)];
      if (c != ' ' && !isDigitChar(c)) return false;
    }
    return true;
  };
  auto digits = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      if (!isDigitChar(entry[std::size_t(i - 1)])) return false;
    }
    return true;
  };
  return digitsOrSpaces(1, 3) && digitsOrSpaces(12, 20) && digitsOrSpaces(26, 27) &&
         digitsOrSpaces(29, 30) && digits(32, 35);
}

// Takes the raw bytes: an entry that reads well without unscrambling marks the plain-text form.
// One holding TRUE is not taken for it.
bool highScoresOldForm(const std::string& first35) {
  return highScoreEntryWellFormed(first35) && first35.compare(20, 5, "FALSE") == 0;
}

HighScoreList readHighScoreList(const std::string& bytes) {
  HighScoreList list;
  const std::size_t size = std::min(bytes.size(), listBytes);
  for (std::size_t start = 0; start + entryLength <= size; start += entryLength) {
    list.entries.push_back(unscrambleRecord(bytes.substr(start, entryLength)));
  }
  // An empty file or a partial last entry means damage. With 35-character entries, 80 bytes give
  // two entries and drop 10 bytes; bytes past a full list are not damage.
  list.damaged = size < entryLength || (size < listBytes && size % entryLength != 0);
  list.entries.resize(highScoreEntries, fillerEntry);
  return list;
}

// The columns are fixed, and the readers above and below rely on them: average 1-3, name 4-11,
// score 12-15, limit 16-18, hands 19-20, flag 21-25, date 26-35.
std::string highScoreEntry(int average, const std::string& name, int score, int limit, int hands,
                           bool oklahoma, int year, int month, int day) {
  return numberField(average, 3) + nameField(name) + numberField(score, 4) + numberField(limit, 3) +
         numberField(hands, 2) + (oklahoma ? "TRUE " : "FALSE") + twoDigits(month) + "/" +
         twoDigits(day) + "/" + fourDigits(year);
}

int entryAverage(const std::string& entry) { return fieldNumber(entry, 1, 3); }

// Column 32 is the first digit of the year, so an entry whose year starts with 0 or a space is not
// real.
bool entryReal(const std::string& entry) {
  return entry.size() >= 32 && static_cast<unsigned char>(entry[31]) >= '1';
}

// Places count from 1, and 0 means none. A tie ranks below the older entry: 25 against 40, 25 and
// 10 gets place 3. An average of 0 gets in only where an entry is not real, with a hand played and
// a score above 0.
int placeInList(const std::vector<std::string>& entries, int average, int hands, int score) {
  for (int p = 1; p <= int(entries.size()) && p <= highScoreEntries; ++p) {
    const std::string& entry = entries[std::size_t(p - 1)];
    if (average > entryAverage(entry) && average > 0) return p;
    if (!entryReal(entry) && hands > 0 && score > 0) return p;
  }
  return 0;
}

void updateHighScores() {
  highScorePlace = 0;
  if (noDisk) return;
  int year = 0, month = 0, day = 0, dayOfWeek = 0;
  getdate(year, month, day, dayOfWeek);
  updateHighScoresOn(year, month, day);
}

void updateHighScoresOn(int year, int month, int day) {
  highScorePlace = 0;
  if (noDisk) return;
  if (mousePresent) setPointerShape(diskShape);
  const std::string entry = highScoreEntry(matchAverage, playerName, finalPlayerScore, scoreLimit,
                                           handNumber, oklahoma, year, month, day);
  const std::string path = highScorePath(savePath);
  lockFile(path);
  std::string first;
  const int code = readRecordBytes(path, entryLength, first);
  if (fileMissing(code)) {
    createHighScores(path, entry);
  } else if (code == ioOk) {
    enterHighScore(path, highScoresOldForm(first), entry);
  }
  unlockFile();
  selectPointerShape(pointerShape);
}

void convertHighScores(const std::string& savePath) {
  const std::string path = highScorePath(savePath);
  lockFile(path);
  const OldList old = readOldList(path);
  // Behind a link only an old list of entries, and nothing after them, is the game's.
  if (old.code == ioOk && old.link && !(old.wellFormed && old.wholeFileRead)) {
    notTheGamesFile(path);
  } else if (old.code == ioOk && !old.failed) {
    writeList(path, old.entries);
  }
  unlockFile();
}

std::vector<std::string> oldHighScoreEntries(const std::string& savePath) {
  const OldList old = readOldList(highScorePath(savePath));
  if (old.code != ioOk || old.failed || (old.link && !(old.wellFormed && old.wholeFileRead)))
    return {};
  return old.entries;
}
