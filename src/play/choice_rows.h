// The choices of the play screens as rows of data, tested in their given order.
#pragma once

#include "table/choices.h"
#include "table/layout.h"

// One way to make a choice: a pointer press inside an area, or one of its keys.
struct ChoiceRow {
  int choice;
  DesignBox area;    // open range: x in design units; y in design units, or rows (wholeRows)
  bool wholeRows;    // the dialog compares pointerY with whole screen rows
  const char* keys;  // the keys that choose it, "" for none
  PointerBox hitBox;
  ChoiceFrame frame;
  // For a key: the row whose HitBox and frame count when the pointer lies on the
  // near or the far side of the screen's line (-1: this row).
  int keyRowNear = -1;
  int keyRowFar = -1;
};

// A one-line frame that flashes in highlightColour and returns to the colour given.
constexpr ChoiceFrame boxFrame(int x1, int y1, int x2, int y2, int normal = frameColour) {
  return {{{x1, y1, x2, y2, highlightColour, normal}}, 1};
}

// A press of the middle button alone or of both buttons together: a hint request.
bool hintPress();

// The index of the first of the count rows matched by a press or by lastKey, -1 when
// none. byKey tells which.
int matchedRow(const ChoiceRow* rows, int count, bool& byKey);

// The row whose HitBox and frame a choice takes: the matched row for a press, and
// for a key the row named for the side of the line the pointer is on.
int takenRow(const ChoiceRow* rows, int matched, bool byKey, bool farSide);

// Sets HitBox from the row and runs the press through its frame. True when completed.
bool confirmRow(const ChoiceRow& row);

// The poll every play screen starts with: showPointer, readPointer, pollKeyboard, and
// buttonPressed once for all the rows of this poll.
void pollInputOnce();
inline bool pressedThisPoll = false;

// The dialog of a yes-or-no question over the table, with its two boxes; the
// message line's prompt and boxes are removed.
void drawYesNoDialog(const char* question);

// The pointer lies below the message line's top (row 171 or lower).
bool pointerInMessageLine();
