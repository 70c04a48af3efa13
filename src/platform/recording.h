// Recording and replay: every read the program makes from outside (each poll's keys,
// pointer moves and buttons, the clock, the calendar, the generator's seed, the console's
// keys) is answered here by a log being replayed, or else read and written to the logs
// being kept. Two logs may be replayed at once: the match log of a resumed match (first,
// silently) and a session log (CARDOMAT_REPLAY). Two may be kept: the match log
// (every read while a match is played) and a session log (CARDOMAT_RECORD, every read
// but those a resumed match's log answered). input_log.h has the format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_log.h"

// Exit status of a replay whose log is refused, damaged, or ends before the session did.
inline constexpr int replayFailedStatus = 64;
// Exit status of a recording whose log cannot be made.
inline constexpr int recordFailedStatus = 73;

// Reads CARDOMAT_RECORD and CARDOMAT_REPLAY before the program starts. False with a
// message and the status to end with when a log cannot be made or read, belongs to
// another build, or the two are asked for together or with a script. A recording
// replaces only an empty file or a session log, and never a file of gamesFiles' names.
bool startSessionLogFromEnvironment(const std::vector<std::string>& gamesFiles, std::string& error,
                                    int& status);
// The header of the session being replayed (its command line, its mouse), or nullptr.
const LogHeader* replayedSession();
// A session is replayed: the display takes no input of the player's.
bool sessionReplayed();
// The input is no player's: a script, or a replayed session that had one.
bool inputScripted();

// The reads. A replay gives the entry of the kind asked for: true, with its value. False
// when the read is live: the caller reads and then records.
bool replayRead(LogEntry& entry);
void recordRead(const LogEntry& entry);
// A poll point: the recorded keys, moves and buttons of the next poll applied (and the
// window shown at the recorded pace in a session replay). False when the poll is live.
bool replayPoll();
// A poll has ended; recorded with what it took.
void recordPollEnd();
// A key, a move or the buttons given to the program by a display or a script.
void recordInput(LogEntryKind kind, int value, int x = 0, int y = 0);
// In a replayed delay: true when the delay ends here, false when it polls once more.
bool replayDelayEnds();
// A replay answers the reads now.
bool replayingInput();
// A log is kept or replayed: checkpoints count.
bool inputLogged();

// A checkpoint of the game with a digest of its state: kept in the logs, and in a replay
// compared with the log's; a replay that reaches none, or another, has gone astray.
void checkpoint(uint64_t digest);

// The match log: kept from the start of a match, with the game's state at that start.
void startMatchRecording(const std::string& state);
// The match log goes, and with it the replay of a resumed match.
void stopMatchRecording();
bool matchRecording();
// The match log so far as a file, ending with its last whole poll.
std::string matchLogFile();
// Replays the entries of a match's log silently, from where the match began: no poll
// shows or waits, no delay rests. The player's input comes again once they are used up.
// The match is kept on in the same log, its entries written again as they are replayed.
void startResume(const LogContents& log);
bool resuming();
// Why the resumed match's log went astray (a read or a checkpoint that differs), once;
// empty when it did not. From there on the match goes on with the player's input.
std::string takeResumeFailure();

// Drops every log (tests).
void resetRecording();
