#include "records/statistics.h"

#include "platform/devices/mouse.h"
#include "platform/host/files.h"
#include "platform/host/system.h"
#include "platform/program/console.h"
#include "records/record_file.h"
#include "records/scramble.h"
#include "settings/settings.h"

namespace {

std::string recordName(const std::string& stored) { return unscrambleRecord(stored).substr(0, 8); }

// Every record of the old form's lines is well-formed, and they are all the file holds.
bool oldFormIsTheGames(const std::vector<std::string>& lines, bool wholeFileRead) {
  if (!wholeFileRead) return false;
  for (const std::string& line : lines) {
    if (!statsRecordWellFormed(line)) return false;
  }
  return true;
}

// What an old-form file holds: every record that can matter, the first 20 lines that are
// not empty from the first oldFormBytes of the file, each made a whole record (a line of
// another length would shift every record after it). A scrambled record never passes for
// the first line: its bytes 12 and 16 are never both digits.
struct OldStatistics {
  bool oldForm = false;
  std::vector<std::string> records;
  bool theGames = false;  // every line well-formed, and the whole file read
  bool link = false;
};

OldStatistics readOldStatistics(const std::string& path) {
  OldStatistics old;
  DosFile file;
  if (openText(file, path) != ioOk) return old;
  limitReading(file, oldFormBytes);
  std::vector<std::string> lines{readLine(file, 80)};
  old.oldForm = statsRecordWellFormed(lines[0]);
  while (old.oldForm && lines.size() < std::size_t(statsRecordsKept) && !endOfFile(file)) {
    std::string line = readLine(file, 80);
    if (!line.empty()) lines.push_back(line);
  }
  const bool wholeFileRead = endOfFile(file) && file.size <= oldFormBytes;
  old.link = file.link;
  closeFile(file);
  if (!old.oldForm) return old;
  old.theGames = oldFormIsTheGames(lines, wholeFileRead);
  for (std::string& line : lines) line.resize(std::size_t(statsRecordLength), ' ');
  old.records = std::move(lines);
  return old;
}

// A file the game may rewrite: a whole number of records, so that no stray byte is
// ever taken for a record; behind a link no more than 20, each well-formed, for the
// target may be any file.
bool holdsTheGamesRecords(const RecordBytes& file, const std::vector<std::string>& stored) {
  if (file.size % statsRecordLength != 0) return false;
  if (!file.link) return true;
  if (file.size > std::size_t(statsRecordLength * statsRecordsKept)) return false;
  for (const std::string& record : stored) {
    if (!statsRecordWellFormed(unscrambleRecord(record))) return false;
  }
  return true;
}

// The result of readRecordFile, or that of a file that is not the game's.
int readStoredRecords(const std::string& path, std::vector<std::string>& stored) {
  const RecordBytes file = readRecordFile(path, std::size_t(statsRecordLength * statsRecordsKept));
  stored = splitStatsRecords(file.bytes);
  if (file.code != ioOk) return file.code;
  if (holdsTheGamesRecords(file, stored)) return ioOk;
  stored.clear();
  return notTheGamesFile(path);
}

void writeStoredRecords(const std::string& path, const std::vector<std::string>& stored) {
  std::string bytes;
  for (const std::string& record : stored) bytes += record;
  writeRecordBytes(path, bytes);
}

// The stored records of the file, an old-form file's as its conversion stores them, so that
// they read the same where the file cannot be converted (a read-only save directory).
// Behind a link only an old-form file of well-formed lines is the game's.
int readStatistics(const std::string& path, std::vector<std::string>& stored, bool& oldForm) {
  const OldStatistics old = readOldStatistics(path);
  oldForm = old.oldForm;
  if (!oldForm) return readStoredRecords(path, stored);
  if (old.link && !old.theGames) return notTheGamesFile(path);
  stored.clear();
  for (const std::string& record : old.records) stored.push_back(scrambleRecord(record));
  return ioOk;
}

// Index of the last stored record of the name, -1 when there is none.
int lastRecordOf(const std::vector<std::string>& stored, const std::string& name8) {
  int found = -1;
  for (int i = 0; i < int(stored.size()); ++i) {
    if (recordName(stored[std::size_t(i)]) == name8) found = i;
  }
  return found;
}

void setFields(const StatsNumbers& numbers) {
  avgScoreWhole = numbers.avgScoreWhole;
  avgScoreTenths = numbers.avgScoreTenths;
  gamesPlayed = numbers.gamesPlayed;
  gamesWon = numbers.gamesWon;
  gamesLost = numbers.gamesLost;
  handsPlayed = numbers.handsPlayed;
}

bool sumIsNegative(const StatsNumbers& n) {
  return asInt16(n.avgScoreWhole + n.gamesPlayed + n.handsPlayed + n.gamesWon + n.gamesLost) < 0;
}

// A well-formed record whose sum is not negative into the six fields; false for another.
bool readSoundRecord(const std::string& record) {
  if (!statsRecordWellFormed(record)) return false;
  const StatsNumbers numbers = readStatsNumbers(record);
  if (sumIsNegative(numbers)) return false;
  setFields(numbers);
  return true;
}

void saveRecord(const std::string& path) {
  const StatsNumbers numbers{avgScoreWhole, avgScoreTenths, gamesPlayed,
                             gamesWon,      gamesLost,      handsPlayed};
  const std::string name8 = nameField(playerName);
  std::vector<std::string> old;
  bool oldForm = false;
  const int code = readStatistics(path, old, oldForm);
  if (code != ioOk && !fileMissing(code)) return;  // a file that cannot be read stays
  // The saver's record first; every older record of the name goes, since the
  // load reads the last one.
  std::vector<std::string> stored{scrambleRecord(statsRecordText(playerName, numbers))};
  for (const std::string& record : old) {
    if (stored.size() < std::size_t(statsRecordsKept) && recordName(record) != name8) {
      stored.push_back(record);
    }
  }
  writeStoredRecords(path, stored);
}

// A file that exists but cannot be read gives zeros, as under NODISK.
void loadRecord(const std::string& path) {
  const StatsNumbers zeros;
  std::vector<std::string> stored;
  bool oldForm = false;
  const int code = readStatistics(path, stored, oldForm);
  if (code == ioOk && oldForm) writeStoredRecords(path, stored);  // converted
  if (fileMissing(code)) {
    loadedStatsName = playerName;
    saveRecord(path);
    return;
  }
  if (code != ioOk) return;
  const int k = lastRecordOf(stored, nameField(playerName));
  if (k < 0) {
    loadedStatsName = playerName;  // the next save adds the record
    return;
  }
  const std::string record = unscrambleRecord(stored[std::size_t(k)]);
  if (statsRecordWellFormed(record)) loadedStatsName = withoutTrailingSpaces(record.substr(0, 8));
  if (!readSoundRecord(record)) {
    // Only this player's record is replaced; the other players' records stay as they are.
    stored[std::size_t(k)] = scrambleRecord(statsRecordText(playerName, zeros));
    writeStoredRecords(path, stored);
  }
}

}  // namespace

std::string statsRecordText(const std::string& playerName, const StatsNumbers& numbers) {
  return nameField(playerName) + " " + numberField(numbers.avgScoreWhole, 3) +
         numberField(numbers.avgScoreTenths, 1) + numberField(numbers.gamesPlayed, 3) + " " +
         numberField(numbers.gamesWon, 3) + " " + numberField(numbers.gamesLost, 3) + " " +
         numberField(numbers.handsPlayed, 4);
}

bool statsRecordWellFormed(const std::string& record) {
  return record.size() == std::size_t(statsRecordLength) && isDigitChar(record[11]) &&
         isDigitChar(record[15]) && isDigitChar(record[19]);
}

StatsNumbers readStatsNumbers(const std::string& record) {
  StatsNumbers numbers;
  numbers.avgScoreWhole = fieldNumber(record, 10, 12);
  // The one-position tenths field counts a space as 0.
  const bool tenthsBlank = record.size() < 13 || record[12] == ' ';
  numbers.avgScoreTenths = tenthsBlank ? 0 : fieldNumber(record, 13, 13);
  numbers.gamesPlayed = fieldNumber(record, 14, 16);
  numbers.gamesWon = fieldNumber(record, 18, 20);
  numbers.gamesLost = fieldNumber(record, 22, 24);
  numbers.handsPlayed = fieldNumber(record, 26, 29);
  return numbers;
}

std::vector<std::string> splitStatsRecords(const std::string& bytes) {
  std::vector<std::string> stored;
  for (std::size_t start = 0; start < bytes.size() && stored.size() < std::size_t(statsRecordsKept);
       start += std::size_t(statsRecordLength)) {
    stored.push_back(bytes.substr(start, std::size_t(statsRecordLength)));
  }
  return stored;
}

std::string statsListingLine(const std::string& record) {
  const StatsNumbers n = readStatsNumbers(record);
  return nameField(record) + " " + intToText(n.avgScoreWhole, 3) + "." +
         intToText(n.avgScoreTenths, 1) + "   " + intToText(n.gamesPlayed, 3) + "   " +
         intToText(n.gamesWon, 3) + "   " + intToText(n.gamesLost, 3) + "   " +
         intToText(n.handsPlayed, 4);
}

void loadStatistics() {
  setFields(StatsNumbers{});
  if (noDisk) return;
  if (mousePresent) setPointerShape(diskShape);
  const std::string path = savePath + statisticsFileName;
  lockFile(path);
  loadRecord(path);
  unlockFile();
  selectPointerShape(pointerShape);
}

void rereadStatistics() {
  setFields(StatsNumbers{});
  if (noDisk) return;
  const std::string path = savePath + statisticsFileName;
  lockFile(path);
  std::vector<std::string> stored;
  bool oldForm = false;
  if (readStatistics(path, stored, oldForm) == ioOk) {
    const int k = lastRecordOf(stored, nameField(playerName));
    if (k >= 0) readSoundRecord(unscrambleRecord(stored[std::size_t(k)]));
  }
  unlockFile();
}

void saveStatistics() {
  if (noDisk) return;
  if (mousePresent) setPointerShape(diskShape);
  const std::string path = savePath + statisticsFileName;
  lockFile(path);
  saveRecord(path);
  unlockFile();
  selectPointerShape(pointerShape);
}

void listStatistics() {
  // The listing only reads: whatever the file holds is shown, a stray tail too, and an
  // old-form file's records as a load would convert them.
  std::vector<std::string> records = readOldStatistics(statisticsFileName).records;
  if (records.empty()) {
    std::string bytes;
    if (readRecordBytes(statisticsFileName, std::size_t(statsRecordLength * statsRecordsKept),
                        bytes) != ioOk) {
      return;
    }
    for (const std::string& stored : splitStatsRecords(bytes))
      records.push_back(unscrambleRecord(stored));
  }
  consoleWriteLine();
  for (const std::string& record : records) {
    writeFileText(statsListingLine(record));
    consoleWriteLine();
  }
  consoleWriteLine();
  endProgram(0);
}

void resetStatisticsRecord() {
  avgScoreWhole = avgScoreTenths = 0;
  gamesPlayed = gamesWon = gamesLost = handsPlayed = 0;
  loadedStatsName.clear();
}
