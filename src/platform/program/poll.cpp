#include "platform/program/poll.h"

#include "platform/display/display.h"
#include "platform/source/recording.h"
#include "platform/source/script.h"

namespace {

unsigned long long polls = 0;

}  // namespace

void pollInput() {
  ++polls;
  if (!replayPoll()) {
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
  if (!replayPoll()) {
    if (Display* display = activeDisplay()) display->poll(false);
  }
  recordPollEnd();
}

unsigned long long inputPollCount() { return polls; }
