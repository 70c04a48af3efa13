// The one source of what the program reads from outside beside its devices' input: the
// time, the date, a seed, the end of a delay and the console's keys. The caller names the
// live read (the system's clock and calendar or the virtual clock, the terminal); while a
// log is replayed its entries answer instead. What either hands out is written to the logs
// being kept: the recorder wraps whichever source answers (recording.h).
#pragma once

#include "platform/source/input_log.h"

// A read of the kind asked for (with its value for a console check): the replay's entry,
// or the one the live read fills in. A replay that holds a poll before a read of the time
// has it run first (poll: a poll point that does not wait), as the live read polled there.
LogEntry readFromSource(LogEntry asked, void (*live)(LogEntry& entry), void (*poll)() = nullptr);
// A delay of ms milliseconds, live, or in a replay polling as often as it did when it was
// recorded (poll: a poll point that does not wait).
void delayFromSource(int ms, void (*live)(int ms), void (*poll)());
