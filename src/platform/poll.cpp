#include "platform/poll.h"

#include "platform/display.h"
#include "platform/script.h"

void pollInput() {
  Display* display = activeDisplay();
  if (scriptActive()) {
    if (display != nullptr) display->poll(false);
    scriptPoll();
    return;
  }
  if (display != nullptr) display->poll(true);
}

void pollInputNoWait() {
  if (Display* display = activeDisplay()) display->poll(false);
}
