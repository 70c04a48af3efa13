// The statistics record of the current player, the statistics file CARDOMAT.STA
// and its console listing.
#pragma once

#include <string>
#include <vector>

inline const std::string statisticsFileName = "CARDOMAT.STA";

// The record in memory, for the name in loadedStatsName.
inline int avgScoreWhole = 0;
inline int avgScoreTenths = 0;  // 0..9
inline int gamesPlayed = 0;
inline int gamesWon = 0;
inline int gamesLost = 0;
inline int handsPlayed = 0;
inline std::string loadedStatsName;  // the name whose record was last loaded; empty at start

// The record as the program starts: zeros, no name loaded.
void resetStatisticsRecord();

// Brings the record of playerName in savePath into the six fields and sets
// loadedStatsName. Creates the file when there is none, converts a file in the old
// unscrambled form, and replaces a damaged record of this player by a record of zeros.
// Under NODISK the fields are zeros.
void loadStatistics();
// The record of playerName as the file holds it now into the six fields, zeros for none
// (or a damaged one, or a file that cannot be read); the file stays as it is.
void rereadStatistics();
// Writes the six fields as the record of playerName at the front of the file, at most
// 20 records in all. Under NODISK nothing happens.
void saveStatistics();
// Prints every record of CARDOMAT.STA in the current directory and ends the
// program with exit code 0; returns only when the file does not open.
void listStatistics();

inline constexpr int statsRecordLength = 29;
inline constexpr int statsRecordsKept = 20;

// The six numbers of a record, in the order of the record in memory.
struct StatsNumbers {
  int avgScoreWhole = 0;
  int avgScoreTenths = 0;
  int gamesPlayed = 0;
  int gamesWon = 0;
  int gamesLost = 0;
  int handsPlayed = 0;
};

// The 29-character record text of a name; every value is limited to its field.
std::string statsRecordText(const std::string& playerName, const StatsNumbers& numbers);
// 29 characters with digits at positions 12, 16 and 20.
bool statsRecordWellFormed(const std::string& record);
// The numbers read digit by digit from their positions.
StatsNumbers readStatsNumbers(const std::string& record);
// The stored records of a file's bytes: 29 bytes each, the last one possibly
// shorter; the first 20 only.
std::vector<std::string> splitStatsRecords(const std::string& bytes);
// The listing's line of a record text.
std::string statsListingLine(const std::string& record);
