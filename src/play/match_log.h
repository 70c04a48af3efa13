// The log of the match under way, kept beside the game's files so that a match cut off
// (the window closed, the program killed, the power gone) comes back at the next start
// that reaches a match: the log is replayed silently and the player is back where it
// stopped. It holds the game's state as the match began and every read since
// (platform/source/recording.h), is written whole at each turn and each hand's end; at the
// match's end it holds the match's result until the records have taken it, and then goes.
#pragma once

#include <cstdint>
#include <string>

// The program keeps match logs (not under NODISK); a test that does not ask keeps none.
inline bool matchLogsKept = false;

inline const std::string matchLogName = "CARDOMAT.LOG";
// A log that could not be resumed is kept under this name, and a new match begins.
inline const std::string setAsideLogName = "CARDOMAT.OLD";
// The lock of the match log: held by the game that plays the match, so that no other
// game resumes or replaces its log meanwhile.
inline const std::string matchLockName = "CARDOMAT.LCK";

// The log of one match, owned by runMatch: opening it takes the log's lock, then resumes
// an interrupted match from its log or begins a new log; while it is open, every turn
// boundary is a checkpoint and writes the log. Closing it (the object's end) leaves the
// file as it stands and lets the lock go.
class MatchLog {
 public:
  MatchLog();
  ~MatchLog();
  MatchLog(const MatchLog&) = delete;
  MatchLog& operator=(const MatchLog&) = delete;

  // Another game plays a match with these files: the player has been told, and no
  // match is to be played here now.
  bool heldByAnother() const { return heldByAnother_; }

  // A turn or the end of a hand: a checkpoint, and the log written.
  void checkpoint();
  // A quit in the match's first hand: the log goes.
  void drop();
  // The match has ended: it is counted in the records, and the log goes. A cut before
  // leaves the log to be resumed; from the first write on, the log holds the match's
  // result until both records have taken it.
  void count();
  // A new match after PLAY AGAIN: its own log begins, with the player's own settings.
  void beginAnother();

 private:
  // A resumed match is played with its own settings; the player's apply again after it.
  void takeBackPlayersSettings();
  std::string playersOwn_;
  bool heldByAnother_ = false;
};

// Called as a game takes a directory's lock: a match cut off there while the records took
// it is counted in those that have not taken it yet, and its log goes.
void completeCutOffCount(const std::string& directory);

// At the end of the program: the log of a match under way is written as far as it goes.
void keepMatchLogAtEnd();

// The game's state as a match begins: the settings it is played with (put back when it is
// resumed, with the mouse it needs), what must not have changed for it to be resumed (the
// statistics record), and what is put back (the input, the pointer, the keys waiting, the
// generator, the drawing).
std::string matchStartState();
// Puts the state back; false with the reason, and the program as it was, when it cannot
// replay or is damaged.
bool resumeMatchStartState(const std::string& state, std::string& why);
// A digest of the game's state at a checkpoint: the picture, the cards and the scores.
uint64_t gameDigest();
