/*
 * Takes one poll of the input and matches it against a table of choices. pollInputOnce must run
 * before matchedRow, which relies on the press stored there; takenRow then turns the match into
 * the row to pass to confirmRow.
 */
#include "play/choice_rows.h"

#include <cstring>

#include "platform/graphics.h"
#include "platform/mouse.h"
#include "table/layout.h"

namespace {

bool keyMatches(const char* keys) {
  // strchr also finds the terminating zero, so without the test for 0 a lastKey of 0 would match
  // every row.
  return lastKey != noKey && lastKey != 0 && std::strchr(keys, lastKey) != nullptr;
}

bool pressInside(const ChoiceRow& row) {
  if (!pressedThisPoll) return false;
  if (row.wholeRows) return pointerInsideRows(row.area.x1, row.area.x2, row.area.y1, row.area.y2);
  return pointerInside(row.area);
}

}  // namespace

bool hintPress() { return buttonState == 3 || buttonState == 4; }

// Row order decides: an earlier row's key beats a later row's press. byKey is left unchanged when
// nothing matches.
int matchedRow(const ChoiceRow* rows, int count, bool& byKey) {
  for (int i = 0; i < count; ++i) {
    if (pressInside(rows[i])) {
      byKey = false;
      return i;
    }
    if (keyMatches(rows[i].keys)) {
      byKey = true;
      return i;
    }
  }
  return -1;
}

// For a key, matched must be a real index, not -1.
int takenRow(const ChoiceRow* rows, int matched, bool byKey, bool farSide) {
  if (!byKey) return matched;
  const int other = farSide ? rows[matched].keyRowFar : rows[matched].keyRowNear;
  return other < 0 ? matched : other;
}

bool confirmRow(const ChoiceRow& row) {
  HitBox = row.hitBox;
  return confirmChoice(row.frame);
}

void pollInputOnce() {
  showPointer();
  readPointerPosition(pointerX, pointerY);
  pollKeyboard();
  pressedThisPoll = buttonPressed();
}

bool pointerInMessageLine() { return pointerY > 300 * yScale; }

void drawYesNoDialog(const char* question) {
  setcolor(highlightColour);
  rectangle(95, 67, 195, 104);
  setcolor(frameColour);
  rectangle(105, 85, 140, 99);
  rectangle(150, 85, 185, 99);
  setcolor(15);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(105, 71, question);
  settextstyle(SMALL_FONT, 0, 5);
  outtextxy(112, 86, "YES");
  outtextxy(161, 86, "NO");
  setcolor(highlightColour);
  outtextxy(112, 86, "Y");
  outtextxy(161, 86, "N");
  setfillstyle(1, 0);
  bar(0, 181, 250, 194);
}
