// The sources under the logs (recording.h): the live one, the display's events, the
// clock and calendar (the system's, or the virtual clock while it runs: virtual_clock.h)
// and the terminal's keys; and over it the script, which while it runs hands the devices
// its steps in the waiting polls and leaves the reads to the live source.
#pragma once

#include "platform/source/source.h"

class LiveSource : public InputSource {
 public:
  // pollPoint: the program's poll point that does not wait, which a wait for the clock
  // polls to keep the display alive.
  explicit LiveSource(void (*pollPoint)()) : pollPoint_(pollPoint) {}
  Handout poll(bool mayWait) override;
  Handout read(LogEntry asked) override;
  Handout delay(int ms) override;

 private:
  long long timeOfDay();
  void waitFor(int ms);
  void (*pollPoint_)();
  long long lastRealRead_ = 0;
};

class ScriptSource : public InputSource {
 public:
  explicit ScriptSource(InputSource& below) : below_(below) {}
  Handout poll(bool mayWait) override;
  Handout read(LogEntry asked) override { return below_.read(asked); }
  Handout delay(int ms) override { return below_.delay(ms); }

 private:
  InputSource& below_;
};

// Milliseconds of the system's steady clock.
long long realMilliseconds();
