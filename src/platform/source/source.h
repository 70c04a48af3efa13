// The one seam for what the program reads from outside: each poll's keys, moves and
// buttons, the time, the date, a seed, the end of a delay, the console's keys, and the
// game's checkpoints. A source answers while it runs and hands every other call to the
// source below it; the program asks the top of the stack (poll.h builds it): the
// recorders, the replays, the script, the live source.
#pragma once

#include <vector>

#include "platform/source/input_log.h"

// One entry a source handed out. An entry of a resumed match's log is its own: the
// session log does not hold it (recording.h).
struct Handed {
  LogEntry entry;
  bool resumed = false;
};

// What one call handed out, in order: the keys, moves and buttons the devices were given
// (handed_input.h), then the poll's end or the entry read; answer is that last entry.
struct Handout {
  std::vector<Handed> handed;
  LogEntry answer;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // A poll point: the devices get this poll's input. mayWait: the display may rest
  // until its next event.
  virtual Handout poll(bool mayWait) = 0;
  // A read of the kind asked for (with its value for a console check or a checkpoint).
  virtual Handout read(LogEntry asked) = 0;
  // A delay of ms milliseconds; it may poll meanwhile.
  virtual Handout delay(int ms) = 0;
};

// Moves what the devices were handed since it was last taken into out.
void takeHandedInput(Handout& out, bool resumed);
// Ends a poll in out: what the devices were handed, then a poll entry, or an idle poll
// when nothing was handed since the last poll ended.
void endPoll(Handout& out, bool resumed);
// Ends a read in out: what the devices were handed, then the entry.
void endRead(Handout& out, const LogEntry& entry, bool resumed);
// Appends the handout of a call to out.
void append(Handout& out, Handout&& more);
// Nothing handed and no poll under way (tests, and the start of the logs).
void forgetHandedInput();
