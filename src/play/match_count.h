// A finished match counted in the records: the high scores and the statistics. While they
// take it, its log holds it (play/match_log.h), so that a match cut off then counts once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A finished match as the records take it, and digests of their files as they were
// before they took it.
struct MatchCount {
  std::string name;
  int hands = 0;  // the hands that count
  int playerScore = 0;
  int computerScore = 0;
  int average = 0;
  int scoreLimit = 0;
  bool oklahoma = false;
  int year = 0, month = 0, day = 0;  // the high scores' date, when the match enters them
  uint64_t highScoresBefore = 0;
  uint64_t statisticsBefore = 0;
};

// The match that has just ended as the program holds it, and its files as they are now.
MatchCount endedMatch();
std::string matchCountBytes(const MatchCount& count);
// False when the bytes hold no count whole.
bool readMatchCount(std::string_view bytes, MatchCount& count);

// The match's hands and score into the statistics record, and saved.
void updateMatchStatistics();
// The ended match into the high scores (highScorePlace) and into its player's record as
// the file holds it now; the program's state is the match's.
void countEndedMatch(const MatchCount& count);
// A count that was cut off, of the records in the directory: each file that is still as
// it was before takes the match. The program's state stays as it is.
void completeMatchCount(const MatchCount& count, const std::string& directory);
