// Scripted input: keys, pointer and waits from a script, on the virtual clock (clock.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ScriptStep {
  enum Kind { key, extendedKey, move, buttonDown, buttonUp, wait, snapshot };
  Kind kind = key;
  int code = 0;           // key: its code; extendedKey: the scan code; buttonDown: the button bits
  int x = 0, y = 0;       // move: driver units
  int seconds = 0;        // wait
  std::string path = {};  // snapshot: the file
};

// Exit status of a run whose script is used up while the program still polls.
inline constexpr int scriptEndStatus = 86;
// Exit status of a run whose snapshot file could not be written.
inline constexpr int snapshotFailedStatus = 73;
// The largest script file, and the longest line of one.
inline constexpr std::size_t maxScriptBytes = 4 * 1024 * 1024;
inline constexpr std::size_t maxScriptLine = 4096;
// The most steps a script may hold: a text step makes one of each character.
inline constexpr std::size_t maxScriptSteps = 256 * 1024;

// Thrown instead of ending the program when scriptEndThrows is set (tests).
struct ScriptEnded {};
inline bool scriptEndThrows = false;

// Parses the script format (see README); on error returns false and says why,
// quoting the line with its control bytes escaped.
bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

// Starts a scripted run on the virtual clock, which starts from the seed.
void startScript(const std::vector<ScriptStep>& steps, unsigned long long seed = 1);
// Adds steps to the running script.
void queueSteps(const std::vector<ScriptStep>& steps);
void stopScript();
// No script, no hooks, the virtual clock reset: as the program starts.
void resetScript();
bool scriptActive();
int stepsLeft();
// Called when the steps run out, before the script ends; the script goes on when it
// queued more. A test that feeds its steps one at a time sets it.
inline void (*scriptRunsDry)() = nullptr;
// Written when the script ends, if set.
inline std::string finalSnapshotPath;

// A poll point in a scripted run: applies at most one step, and only when the
// program has polled since the previous step. A wait step holds back the steps
// after it until its seconds have passed on the virtual clock.
void scriptPoll();

// Reads CARDOMAT_INPUT, CARDOMAT_SEED, CARDOMAT_SNAPSHOT and CARDOMAT_DATE (a date that
// does not exist keeps the default); false with a message on a bad script, a
// directory, or a script larger than maxScriptBytes (which is never stored).
bool startScriptFromEnvironment(std::string& error);
