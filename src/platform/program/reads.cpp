#include "platform/program/reads.h"

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/display/display.h"
#include "platform/program/clock.h"
#include "platform/program/console.h"
#include "platform/program/poll.h"
#include "platform/program/text_window.h"
#include "platform/source/recording.h"
#include "platform/source/script.h"

namespace {

bool consoleKeys() { return !inputScripted() && activeDisplay() == nullptr; }

}  // namespace

bool keypressed() {
  if (keyWaiting()) return true;
  if (consoleKeys()) return consoleKeyPressed();
  pollInput();
  return keyWaiting();
}

char readkey() {
  while (!keyWaiting()) {
    if (consoleKeys()) return consoleReadKey();
    pollInput();
  }
  return takeKey();
}

void readPointer(int& x, int& y) {
  pollInput();
  driverRead(x, y);
}

bool buttonPressed() {
  if (lastPressed) delay(pressDelay);
  int x = 0, y = 0;
  readPointer(x, y);
  lastPressed = buttonState == 1 || buttonState == 2;
  return lastPressed;
}

void setPointerPosition(int x, int y) {
  if (!driverPlace(x, y)) return;
  if (Display* display = activeDisplay()) display->pointerJumped(mouseDriver.x, mouseDriver.y);
}

bool inputScripted() { return scriptActive() || sessionReplayedScripted(); }

void holdTextForReader() {
  // Closing the window ends the program from within a poll: at any other time that poll
  // means the text was seen, and during the hold this guard lets the end go through.
  static bool holding = false;
  if (holding || !textUnseen()) return;
  holding = true;
  int x = 0, y = 0;
  for (;;) {
    if (keypressed()) return;
    readPointer(x, y);
    if (buttonState != 0) return;
  }
}

void setTextEntry(bool on) {
  if (Display* display = activeDisplay()) display->setTextEntry(on);
}
