/*
 * Builds the program's one stack of input sources and sends both kinds of poll through it,
 * counting them.
 */
#include "platform/program/poll.h"

#include "platform/display/display.h"
#include "platform/program/live_source.h"
#include "platform/source/recording.h"

namespace {

unsigned long long polls = 0;

// A replayed session shows in the display; it takes no input there.
void showDisplay() {
  if (Display* display = activeDisplay()) display->poll(false);
}

}  // namespace

InputSource& programSource() {
  static LiveSource live(pollInputNoWait);
  static ScriptSource scripted(live);
  static InputSource& top = logsOver(scripted, pollInputNoWait, showDisplay);
  return top;
}

void pollInput() {
  // Counted before the source is asked, so text shown during this poll still passes for unseen
  // until the next one.
  ++polls;
  programSource().poll(true);
}

void pollInputNoWait() {
  ++polls;
  programSource().poll(false);
}

unsigned long long inputPollCount() { return polls; }
