/*
 * Turns mouse and keyboard reads into the shared input state that screens test, and follows a held
 * button until it is released or leaves HitBox. HitBox must therefore be set before
 * waitForRelease, which relies on the button state of the latest pointer read.
 */
#include "screen/input.h"

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/program/reads.h"

namespace {

bool outsideHitBox() {
  return pointerX < HitBox.x1 || pointerX > HitBox.x2 || pointerY < HitBox.y1 ||
         pointerY > HitBox.y2;
}

}  // namespace

void resetInput() {
  // This also clears noKeyboard, so a NOKEYBOARD setting has to be applied after the reset.
  visitInputState([](auto& value, auto start, auto, auto) { value = start; });
}

uint8_t upperCaseKey(uint8_t code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

void readPointerPosition(uint16_t& x, uint16_t& y) {
  int driverX = 0, driverY = 0;
  readPointer(driverX, driverY);
  x = static_cast<uint16_t>(driverX);
  y = static_cast<uint16_t>(driverY);
}

void pollKeyboard() {
  lastKey = noKey;
  pressCancelled = false;
  while (keypressed()) {
    const auto code = static_cast<uint8_t>(readkey());
    lastKey = upperCaseKey(code);
    // An extended key arrives as 0 and a second code; left unread, that code would pass for an
    // ordinary key on the next turn.
    if (code == 0) readkey();
    if (noKeyboard) lastKey = noKey;
  }
}

void pollInputOnce() {
  showPointer();
  readPointerPosition(pointerX, pointerY);
  pollKeyboard();
  pressedThisPoll = buttonPressed();
}

bool hintPress() { return buttonState == 3 || buttonState == 4; }

void waitForRelease() {
  if (!mousePresent || buttonState == 0) return;
  showPointer();
  lastKey = noKey;
  pressCancelled = false;
  do {
    readPointerPosition(pointerX, pointerY);
    // Tested after the same read that may report the release, so letting go outside the box
    // cancels too. Zeroing buttonState ends the loop even while the button is still held.
    if (outsideHitBox()) {
      pressCancelled = true;
      buttonState = 0;
    }
  } while (buttonState != 0);
  hidePointer();
}

void waitForAnyInput() {
  do {
    readPointerPosition(pointerX, pointerY);
    pollKeyboard();
  } while (buttonState == 0 && lastKey == noKey);
  HitBox = wholePointerArea;
  waitForRelease();
}

bool pointerInside(const DesignBox& box) {
  return pointerX > box.x1 && pointerX < box.x2 && pointerY > box.y1 * yScale &&
         pointerY < box.y2 * yScale;
}

bool pointerInsideRows(const DesignBox& rows) {
  return pointerX > rows.x1 && pointerX < rows.x2 && pointerY > rows.y1 && pointerY < rows.y2;
}

bool pointerBelow(int designY) { return pointerY > designY * yScale; }

// Rounded rows with inclusive bounds differ slightly from pointerInside: a y1 of 150 becomes row
// 85 here, while pointerInside compares with about 85.5 and first accepts row 86.
void setHitBox(const DesignBox& box) {
  HitBox = {static_cast<uint16_t>(box.x1), static_cast<uint16_t>(screenY(box.y1)),
            static_cast<uint16_t>(box.x2), static_cast<uint16_t>(screenY(box.y2))};
}
