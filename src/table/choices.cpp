/*
 * Polls keys and pointer into shared state and follows a press to its release. pollKeyboard clears
 * pressCancelled, waitForRelease sets it when the pointer leaves HitBox, and confirmChoice reports
 * the outcome, so the poll has to come before the choice and HitBox has to be set before the wait.
 */
#include "table/choices.h"

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "settings/settings.h"
#include "table/layout.h"

namespace {

uint8_t upperCase(uint8_t code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

bool outsideHitBox() {
  return pointerX < HitBox.x1 || pointerX > HitBox.x2 || pointerY < HitBox.y1 ||
         pointerY > HitBox.y2;
}

void drawFrame(const ChoiceFrame& frame, bool flashed) {
  for (int i = 0; i < frame.count && i < 2; ++i) {
    const FrameLine& line = frame.lines[i];
    setcolor(flashed ? line.flashColour : line.normalColour);
    rectangle(line.x1, line.y1, line.x2, line.y2);
  }
}

}  // namespace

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
    lastKey = upperCase(code);
    // An extended key arrives as 0 followed by a second code. That code is read away here, or the
    // next turn would take it for a key of its own.
    if (code == 0) readkey();
    if (noKeyboard) lastKey = noKey;
  }
}

void waitForRelease() {
  // A key choice leaves here with lastKey kept and pressCancelled still false from the poll, so
  // confirmChoice accepts it.
  if (!mousePresent || buttonState == 0) return;
  showPointer();
  lastKey = noKey;
  pressCancelled = false;
  do {
    readPointerPosition(pointerX, pointerY);
    if (outsideHitBox()) {
      pressCancelled = true;
      // Ends the loop even though the button may still be held down.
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
  // With the whole area as the box, sliding the pointer about does not cancel the press.
  HitBox = wholePointerArea;
  waitForRelease();
}

bool pointerInside(const DesignBox& box) {
  return pointerX > box.x1 && pointerX < box.x2 && pointerY > box.y1 * yScale &&
         pointerY < box.y2 * yScale;
}

bool pointerInsideRows(int x1, int x2, int row1, int row2) {
  return pointerX > x1 && pointerX < x2 && pointerY > row1 && pointerY < row2;
}

void setHitBox(const DesignBox& box) {
  HitBox = {static_cast<uint16_t>(box.x1), static_cast<uint16_t>(box.x2),
            static_cast<uint16_t>(screenY(box.y1)), static_cast<uint16_t>(screenY(box.y2))};
}

void flashFrame(const ChoiceFrame& frame) { drawFrame(frame, true); }
void restoreFrame(const ChoiceFrame& frame) { drawFrame(frame, false); }

bool confirmChoice(const ChoiceFrame& frame) {
  hidePointer();
  flashFrame(frame);
  waitForRelease();
  restoreFrame(frame);
  return !pressCancelled;
}
