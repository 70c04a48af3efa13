// The program's settings from the environment (CARDOMAT_*), read once at start into plain
// values. Only this module reads them.
#pragma once

#include <optional>
#include <string>

struct Environment {
  bool headlessVideo = false;           // CARDOMAT_VIDEO=headless: no window, the picture in memory
  bool mouseInstalled = true;           // CARDOMAT_MOUSE=0: no mouse
  std::string input;                    // CARDOMAT_INPUT: the script to run
  unsigned long long seed = 1;          // CARDOMAT_SEED: the virtual clock's seed of a script
  std::string date;                     // CARDOMAT_DATE: the virtual date of a script, YYYY-MM-DD
  std::string snapshot;                 // CARDOMAT_SNAPSHOT: the last picture's file
  std::string record, replay;           // CARDOMAT_RECORD, CARDOMAT_REPLAY: a session log's file
  std::optional<std::string> testCard;  // CARDOMAT_TESTCARD: a prefix, or "show"
};

// Reads the variables again (at start, and in a test that has set them).
void readEnvironment();
// The values read; read at the first call when nothing has read them yet.
const Environment& environment();
