// The choices of a screen as rows of data, tested in their given order.
//
// A poll tests the rows in order; the first that a press or lastKey chooses is taken.
// Its press runs in two steps: pressRow sets HitBox, hides the pointer, flashes the
// frame and waits for the release; restoreRow draws the frame in its normal colour
// again, before or after the choice's action, as the screen needs.
#pragma once

#include <span>

#include "screen/geometry.h"
#include "screen/input.h"

// A choice's frame: up to two rectangles, each with the colour it flashes in and the
// colour it is restored to.
struct FrameLine {
  int x1, y1, x2, y2;
  int flashColour;
  int normalColour;
};
struct ChoiceFrame {
  FrameLine lines[2];
  int count = 1;
};

// A one-line frame that flashes in highlightColour and returns to the colour given.
constexpr ChoiceFrame boxFrame(int x1, int y1, int x2, int y2, int normal = frameColour) {
  return {{{x1, y1, x2, y2, highlightColour, normal}}, 1};
}
// Two lines that flash in highlightColour and return to frameColour.
constexpr ChoiceFrame doubleFrame(ScreenRect outer, ScreenRect inner) {
  return {{{outer.x1, outer.y1, outer.x2, outer.y2, highlightColour, frameColour},
           {inner.x1, inner.y1, inner.x2, inner.y2, highlightColour, frameColour}},
          2};
}

// What a row shows of itself: its text and its hot letter, each where it is drawn.
struct RowLabel {
  const char* text = nullptr;  // none: the row's words belong to a longer line
  int x = 0, y = 0;
  char hot = 0;  // the letter drawn over the text at hotX, on row y; 0: none
  int hotX = 0;
  int size = 0;  // the Small font at this size; 0: the text style the screen set
};

// One way to make a choice: a press inside an area, or one of its keys.
struct ChoiceRow {
  int choice;
  DesignBox area;    // open ranges: design x, and design y or whole rows (wholeRows)
  bool wholeRows;    // the area's y are screen rows
  const char* keys;  // the keys that choose it, "" for none
  PointerBox hitBox;
  ChoiceFrame frame;
  RowLabel label = {};
  // For a key: the row whose HitBox and frame count when the pointer lies on the
  // near or the far side of the screen's line (-1: this row).
  int keyRowNear = -1;
  int keyRowFar = -1;
};

// The pointer lies strictly inside the row's area.
bool pointerOn(const ChoiceRow& row);
// lastKey is one of the row's keys.
bool keyChooses(const ChoiceRow& row);
// The press of a screen that reads the buttons once a poll (pollInputOnce).
bool pressedInPoll(const ChoiceRow& row);

// The index of the first row chosen by a press (pressed(row), the screen's own way of
// reading the buttons) or by lastKey, -1 when none. byKey tells which.
template <class Pressed>
int chosenRow(std::span<const ChoiceRow> rows, Pressed pressed, bool& byKey) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (pressed(rows[i])) {
      byKey = false;
      return int(i);
    }
    if (keyChooses(rows[i])) {
      byKey = true;
      return int(i);
    }
  }
  return -1;
}

// The row whose HitBox and frame a choice takes: the chosen row for a press, and
// for a key the row named for the side of the line the pointer is on.
int takenRow(std::span<const ChoiceRow> rows, int chosen, bool byKey, bool farSide);
// For a screen that reads the buttons once a poll (pollInputOnce): the row this poll's
// press or key takes, -1 when none.
int rowTakenInPoll(std::span<const ChoiceRow> rows, bool farSide);

void flashFrame(const ChoiceFrame& frame);
void restoreFrame(const ChoiceFrame& frame);

// The press of a choice taken: HitBox set, the pointer hidden, the frame flashed and
// the release waited for. True when the choice went through (the press stayed inside).
bool pressChoice(const PointerBox& hitBox, const ChoiceFrame& flash);
bool pressRow(const ChoiceRow& row);
// The row's frame in its normal colour again.
void restoreRow(const ChoiceRow& row);
// pressRow, then restoreRow: true when the choice went through.
bool confirmRow(const ChoiceRow& row);

// The rows' frames in their normal colours.
void drawRowFrames(std::span<const ChoiceRow> rows);
// The rows' texts, then their hot letters, in the colour set.
void drawRowTexts(std::span<const ChoiceRow> rows);
void drawHotLetters(std::span<const ChoiceRow> rows);
