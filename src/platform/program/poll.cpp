#include "platform/program/poll.h"

#include "platform/display/display.h"
#include "platform/source/recording.h"
#include "platform/source/script.h"

namespace {

unsigned long long polls = 0;

// A replayed session shows in the display; it takes no input there.
void showDisplay() {
  if (Display* display = activeDisplay()) display->poll(false);
}

}  // namespace

void pollInput() {
  ++polls;
  if (!replayPoll(showDisplay)) {
    Display* display = activeDisplay();
    if (scriptActive()) {
      if (display != nullptr) display->poll(false);
      scriptPoll();
    } else if (display != nullptr) {
      display->poll(true);
    }
  }
  recordPollEnd();
}

void pollInputNoWait() {
  ++polls;
  if (!replayPoll(showDisplay)) {
    if (Display* display = activeDisplay()) display->poll(false);
  }
  recordPollEnd();
}

unsigned long long inputPollCount() { return polls; }
