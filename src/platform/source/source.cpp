#include "platform/source/source.h"

#include "platform/source/recording.h"

LogEntry readFromSource(LogEntry asked, void (*live)(LogEntry& entry), void (*poll)()) {
  if (poll != nullptr && replayPollsFirst()) poll();
  if (replayRead(asked)) return asked;
  live(asked);
  recordRead(asked);
  return asked;
}

void delayFromSource(int ms, void (*live)(int ms), void (*poll)()) {
  if (replayingInput()) {
    while (!replayDelayEnds()) poll();
    return;
  }
  live(ms);
  recordRead({LogEntryKind::delayEnd});
}
