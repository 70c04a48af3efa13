/*
 * Counts a finished match in the high scores and the statistics, and can complete a count that was
 * cut off midway. endedMatch takes a snapshot of the result with a digest of each file, and
 * matchCountBytes and readMatchCount turn it into bytes and back. countEndedMatch works on the
 * program's own globals, which still hold the match. completeMatchCount loads a snapshot into
 * those globals, counts in the files whose digest is unchanged, and puts the globals back.
 */
#include "play/match_count.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "cards/cards.h"
#include "platform/program/clock.h"
#include "platform/source/input_log.h"
#include "records/high_scores.h"
#include "records/record_file.h"
#include "records/statistics.h"
#include "settings/settings.h"

namespace {

bool playerWon() { return playerScore > computerScore; }
bool computerWon() { return computerScore > playerScore; }

// A fresh record holding this match alone.
void restartStatistics() {
  // With handsPlayed equal to handNumber, the old average weighs nothing in updateMatchStatistics,
  // and the new one is this match's alone.
  handsPlayed = handNumber;
  gamesPlayed = 1;
  gamesWon = playerWon() ? 1 : 0;
  gamesLost = computerWon() ? 1 : 0;
  avgScoreWhole = 0;
  avgScoreTenths = 0;
}

// A damaged record can pass the load with negative fields; the average then has no
// sound base (and handsPlayed may even come to 0), so it starts afresh too.
bool recordUnsound() {
  return avgScoreWhole < 0 || avgScoreTenths < 0 || gamesPlayed < 0 || gamesWon < 0 ||
         gamesLost < 0 || handsPlayed <= 0;
}

// Whatever the file holds up to the most a reader of it looks at, its size, and why it
// could not be read.
uint64_t fileDigest(const std::string& name) {
  const RecordBytes file = readRecordFile(savePath + name, std::size_t(oldFormBytes));
  std::string seen;
  // The code and the size keep a missing file apart from an empty one, and show a changed length
  // beyond the bytes read.
  putSigned(seen, file.code);
  putVarint(seen, file.size);
  seen += file.bytes;
  return fnv1a(seen.data(), seen.size());
}

// Writing and reading share this order, and the bytes carry no field names: moving or adding a
// field changes their form.
template <class Visit>
void visitCount(Visit&& visit, MatchCount& count) {
  visit(count.name);
  for (int* value : {&count.hands, &count.playerScore, &count.computerScore, &count.average,
                     &count.scoreLimit, &count.year, &count.month, &count.day}) {
    visit(*value);
  }
  visit(count.oklahoma);
  visit(count.highScoresBefore);
  visit(count.statisticsBefore);
}

// What the counting reads and writes of the program's state, put back at its end.
class CountingState {
 public:
  CountingState()
      : savePath_(savePath),
        name_(playerName),
        loadedName_(loadedStatsName),
        limit_(scoreLimit),
        oklahoma_(oklahoma),
        match_{playerScore,  computerScore,    handNumber,
               matchAverage, finalPlayerScore, highScorePlace},
        record_{avgScoreWhole, avgScoreTenths, gamesPlayed, gamesWon, gamesLost, handsPlayed} {}
  ~CountingState() {
    savePath = savePath_;
    playerName = name_;
    loadedStatsName = loadedName_;
    scoreLimit = limit_;
    oklahoma = oklahoma_;
    // Both lists must keep the order of the constructor's initializers, or values go back into the
    // wrong variables.
    int* match[] = {&playerScore,  &computerScore,    &handNumber,
                    &matchAverage, &finalPlayerScore, &highScorePlace};
    int* record[] = {&avgScoreWhole, &avgScoreTenths, &gamesPlayed,
                     &gamesWon,      &gamesLost,      &handsPlayed};
    for (int i = 0; i < 6; ++i) {
      *match[i] = match_[i];
      *record[i] = record_[i];
    }
  }
  CountingState(const CountingState&) = delete;
  CountingState& operator=(const CountingState&) = delete;

 private:
  std::string savePath_, name_, loadedName_;
  int limit_;
  bool oklahoma_;
  int match_[6];
  int record_[6];
};

void takeOn(const MatchCount& count) {
  playerName = count.name;
  handNumber = count.hands;
  playerScore = finalPlayerScore = count.playerScore;
  computerScore = count.computerScore;
  matchAverage = count.average;
  scoreLimit = count.scoreLimit;
  oklahoma = count.oklahoma;
}

// Each file is written once: a cut between two writes would leave it changed but not
// counted.
void countInHighScores(const MatchCount& count) {
  // Cleared first, so that a match without an average above 0 shows no place left from an earlier
  // one.
  highScorePlace = 0;
  if (count.average > 0) updateHighScoresOn(count.year, count.month, count.day);
}

void countInStatistics() {
  rereadStatistics();
  updateMatchStatistics();
}

}  // namespace

void updateMatchStatistics() {
  handsPlayed = asInt16(handsPlayed + handNumber);
  gamesPlayed = asInt16(gamesPlayed + 1);
  if (playerWon()) gamesWon = asInt16(gamesWon + 1);
  if (computerWon()) gamesLost = asInt16(gamesLost + 1);
  if (handsPlayed > 9999 || gamesPlayed > 999 || recordUnsound()) restartStatistics();
  double average = 0;
  // Still 0 after a restart when no hand of the match counts.
  if (handsPlayed > 0) {
    // An average of 20.5 over 10 hands and a match of 5 hands with 130 points give (205 + 130) /
    // 15 = 22.33, kept as 22 and 3.
    average = ((avgScoreWhole + avgScoreTenths / 10.0) * (handsPlayed - handNumber) + playerScore) /
              handsPlayed;
  }
  avgScoreWhole = static_cast<int>(std::trunc(average));
  avgScoreTenths = static_cast<int>(std::round((average - avgScoreWhole) * 10));
  // An average of 22.96 gives 22 and 10 tenths after rounding, carried over to 23 and 0.
  if (avgScoreTenths >= 10) {
    avgScoreTenths -= 10;
    ++avgScoreWhole;
  }
  saveStatistics();
}

MatchCount endedMatch() {
  MatchCount count;
  count.name = playerName;
  count.hands = handNumber;
  count.playerScore = playerScore;
  count.computerScore = computerScore;
  count.average = matchAverage;
  count.scoreLimit = scoreLimit;
  count.oklahoma = oklahoma;
  // The date is fixed now, so that a count completed on a later day still enters this one. A match
  // that stays out of the high scores keeps zeros.
  if (matchAverage > 0 && !noDisk) {
    int dayOfWeek = 0;
    getdate(count.year, count.month, count.day, dayOfWeek);
  }
  count.highScoresBefore = fileDigest(highScoreFileName);
  count.statisticsBefore = fileDigest(statisticsFileName);
  return count;
}

std::string matchCountBytes(const MatchCount& count) {
  std::string out;
  // visitCount takes a count it may change, because the reader fills one in through it.
  MatchCount copy = count;
  visitCount(
      [&](auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
          putText(out, value);
        } else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, uint64_t>) {
          putVarint(out, value);
        } else {
          putSigned(out, value);
        }
      },
      copy);
  return out;
}

// A failure stops all further reading, but count is partly overwritten by then, so the caller must
// discard it on false. Bytes left over after the last field also fail.
bool readMatchCount(std::string_view bytes, MatchCount& count) {
  std::size_t at = 0;
  bool ok = true;
  visitCount(
      [&](auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          ok = ok && getText(bytes, at, 255, value);
        } else if constexpr (std::is_same_v<T, uint64_t>) {
          ok = ok && getVarint(bytes, at, value);
        } else {
          int64_t read = 0;
          ok = ok && getSigned(bytes, at, read) && read >= INT32_MIN && read <= INT32_MAX;
          value = static_cast<T>(read);
        }
      },
      count);
  return ok && at == bytes.size();
}

void countEndedMatch(const MatchCount& count) {
  countInHighScores(count);
  // The record as it is now: another game may have counted a match of its own since
  // this one began.
  if (noDisk) {
    updateMatchStatistics();
  } else {
    countInStatistics();
  }
}

void completeMatchCount(const MatchCount& count, const std::string& directory) {
  // Built before savePath and the match's values are replaced, and destroyed after both counts,
  // which puts everything back.
  const CountingState kept;
  savePath = directory;
  takeOn(count);
  // A cut between the two writes leaves the high scores changed and the statistics as they were,
  // so only the statistics take the match here.
  if (fileDigest(highScoreFileName) == count.highScoresBefore) countInHighScores(count);
  if (fileDigest(statisticsFileName) == count.statisticsBefore) countInStatistics();
}
