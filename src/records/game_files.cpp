/*
 * Checks a file's bytes by name without touching the disk: the options line goes to its own check
 * as plain text, while statistics and scores are cut into fixed-length records, unscrambled and
 * tested one by one.
 */
#include "records/game_files.h"

#include "records/high_scores.h"
#include "records/scramble.h"
#include "records/statistics.h"
#include "settings/options_file.h"

namespace {

bool optionsFileWellFormed(std::string line) {
  // The line feed goes first, so that a CR LF pair is removed whole; a second line end stays in
  // the line.
  if (line.ends_with('\n')) line.pop_back();
  if (line.ends_with('\r')) line.pop_back();
  return optionsLineWellFormed(line);
}

// Whole records of the length, 1 to most, each well-formed once unscrambled.
bool recordsWellFormed(const std::string& bytes, std::size_t length, int most,
                       bool (*wellFormed)(const std::string&)) {
  if (bytes.empty() || bytes.size() % length != 0) return false;
  // With 35-byte entries and a most of 20, 700 bytes pass and 735 fail.
  if (bytes.size() / length > std::size_t(most)) return false;
  for (std::size_t start = 0; start < bytes.size(); start += length) {
    if (!wellFormed(unscrambleRecord(bytes.substr(start, length)))) return false;
  }
  return true;
}

}  // namespace

bool gameFileWellFormed(std::string_view name, const std::string& bytes) {
  if (name == "CARDOMAT.CFG") return optionsFileWellFormed(bytes);
  if (name == "CARDOMAT.STA") {
    return recordsWellFormed(bytes, statsRecordLength, statsRecordsKept, statsRecordWellFormed);
  }
  if (name == "CARDOMAT.SCR") {
    return recordsWellFormed(bytes, highScoreEntryLength, highScoreEntries,
                             highScoreEntryWellFormed);
  }
  return false;
}
