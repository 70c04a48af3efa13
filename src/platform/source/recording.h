// Recording and replay: the logs as sources (source.h) stacked over the source that runs.
// From the top: the session log's recorder (CARDOMAT_RECORD: every entry but those a
// resumed match's log answered), the match log's recorder (every entry while a match is
// played), the replay of a resumed match's log (silent; used up or astray it gives way),
// the replay of a session log (CARDOMAT_REPLAY), then the script or the live source.
// input_log.h has the format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/source/input_log.h"
#include "platform/source/source.h"

// Stacks the logs over the running source and gives the top, the source the program asks.
// pollWithoutWaiting is the program's poll point that does not wait (a replay polls as often
// as its log did); show shows the picture in the display (a session replayed).
InputSource& logsOver(InputSource& running, void (*pollWithoutWaiting)(), void (*show)());
// The top of the logs; until logsOver is called they stand over a source that takes no
// input and hands out what is asked (a checkpoint before the first poll, the fuzz target).
InputSource& loggedSource();

// Exit status of a replay whose log is refused, damaged, or ends before the session did.
inline constexpr int replayFailedStatus = 64;
// Exit status of a recording whose log cannot be made.
inline constexpr int recordFailedStatus = 73;

// What a session log notes of the program's start, and how a replay shows.
struct SessionStart {
  bool textInWindow = false;  // the text screen is drawn in the window (text_window.h)
  bool paced = false;         // a replay shows at the pace of the recording (in a window)
};
// Reads CARDOMAT_RECORD and CARDOMAT_REPLAY before the program starts. False with a
// message and the status to end with when a log cannot be made or read, belongs to
// another build, or the two are asked for together or with a script. A recording
// replaces only an empty file or a session log, and never a file of gamesFiles' names.
bool startSessionLogFromEnvironment(const SessionStart& start,
                                    const std::vector<std::string>& gamesFiles, std::string& error,
                                    int& status);
// The header of the session being replayed (its command line, its mouse), or nullptr.
const LogHeader* replayedSession();
// A session is replayed: the display takes no input of the player's.
bool sessionReplayed();
// The session replayed had a script.
bool sessionReplayedScripted();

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

// At the end of the program: a session log kept ends with the status, and a session
// replayed is checked to end as it did.
void endSessionLogs();
// Then the last picture of a recorded or replayed session into CARDOMAT_SNAPSHOT; one that
// cannot be written makes a run that would end well end with snapshotFailedStatus.
void writeSessionSnapshot();

// Drops every log (tests).
void resetRecording();
