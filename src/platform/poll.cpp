/*
 * Counts each poll and passes it to the active display, if there is one; in a scripted run the
 * script has its turn after the display.
 */
#include "platform/poll.h"

#include "platform/display.h"
#include "platform/script.h"

namespace {

unsigned long long polls = 0;

}  // namespace

void pollInput() {
  ++polls;
  Display* display = activeDisplay();
  if (scriptActive()) {
    if (display != nullptr) display->poll(false);
    scriptPoll();
    return;
  }
  if (display != nullptr) display->poll(true);
}

void pollInputNoWait() {
  ++polls;
  if (Display* display = activeDisplay()) display->poll(false);
}

unsigned long long inputPollCount() { return polls; }
