/*
 * Words the any-key prompt by whether a mouse is present, and runs a timed wait that polls
 * pointer, clock and keyboard.
 */
#include "screen/prompts.h"

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/program/clock.h"
#include "platform/program/reads.h"

namespace {

int clockSeconds() {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  gettime(hours, minutes, seconds, hundredths);
  return seconds;
}

}  // namespace

std::string pressAnyText(const std::string& rest) {
  return std::string("PRESS ANY ") + (mousePresent ? "MOUSE BUTTON" : "KEY") + rest;
}

void waitForInputOrSeconds(int seconds, int restMs) {
  int previous = clockSeconds();
  int counter = 0;
  for (;;) {
    int x = 0, y = 0;
    readPointer(x, y);
    const int now = clockSeconds();
    // Changes are counted, not time elapsed: 59 to 0 counts as one, and the first may come after
    // less than a second.
    if (now != previous) ++counter;
    previous = now;
    if (buttonState != 0 || keypressed() || counter >= seconds) return;
    delay(restMs);
  }
}
