/*
 * Matches a screen's choices against the pointer and the last key, and runs the press of the one
 * taken. A poll must have refreshed the shared input state before rows are tested; pressChoice
 * then passes the box to waitForRelease through HitBox. Frames carry their own colours, while
 * texts and hot letters use the current one.
 */
#include "screen/choice_row.h"

#include <cstring>
#include <string>

#include "platform/devices/mouse.h"
#include "platform/video/graphics.h"

namespace {

void drawFrame(const ChoiceFrame& frame, bool flashed) {
  for (int i = 0; i < frame.count && i < 2; ++i) {
    const FrameLine& line = frame.lines[i];
    setcolor(flashed ? line.flashColour : line.normalColour);
    rectangle(line.x1, line.y1, line.x2, line.y2);
  }
}

void useLabelStyle(const RowLabel& label) {
  if (label.size != 0) settextstyle(SMALL_FONT, 0, label.size);
}

}  // namespace

bool pointerOn(const ChoiceRow& row) {
  return row.wholeRows ? pointerInsideRows(row.area) : pointerInside(row.area);
}

bool keyChooses(const ChoiceRow& row) {
  // strchr also finds the terminating zero, so without the test for 0 an extended key would choose
  // every row, even one with no keys. Letters in keys must be upper case, as lastKey is.
  return lastKey != noKey && lastKey != 0 && std::strchr(row.keys, lastKey) != nullptr;
}

bool pressedInPoll(const ChoiceRow& row) { return pressedThisPoll && pointerOn(row); }

int takenRow(std::span<const ChoiceRow> rows, int chosen, bool byKey, bool farSide) {
  if (!byKey) return chosen;
  const ChoiceRow& row = rows[std::size_t(chosen)];
  const int other = farSide ? row.keyRowFar : row.keyRowNear;
  // A key that chose row 2 with keyRowFar 5 gives 5 on the far side; with -1 it stays 2.
  return other < 0 ? chosen : other;
}

int rowTakenInPoll(std::span<const ChoiceRow> rows, bool farSide) {
  bool byKey = false;
  const int chosen = chosenRow(rows, pressedInPoll, byKey);
  return chosen < 0 ? -1 : takenRow(rows, chosen, byKey, farSide);
}

void flashFrame(const ChoiceFrame& frame) { drawFrame(frame, true); }
void restoreFrame(const ChoiceFrame& frame) { drawFrame(frame, false); }

bool pressChoice(const PointerBox& hitBox, const ChoiceFrame& flash) {
  HitBox = hitBox;
  hidePointer();
  flashFrame(flash);
  waitForRelease();
  // With no button down, waitForRelease returns without touching pressCancelled, so a key choice
  // goes through on the false that pollKeyboard left.
  return !pressCancelled;
}

bool pressRow(const ChoiceRow& row) { return pressChoice(row.hitBox, row.frame); }

void restoreRow(const ChoiceRow& row) { restoreFrame(row.frame); }

bool confirmRow(const ChoiceRow& row) {
  const bool through = pressRow(row);
  restoreRow(row);
  return through;
}

void drawRowFrames(std::span<const ChoiceRow> rows) {
  for (const ChoiceRow& row : rows) restoreRow(row);
}

void drawRowTexts(std::span<const ChoiceRow> rows) {
  for (const ChoiceRow& row : rows) {
    if (row.label.text == nullptr) continue;
    useLabelStyle(row.label);
    outtextxy(row.label.x, row.label.y, row.label.text);
  }
}

void drawHotLetters(std::span<const ChoiceRow> rows) {
  for (const ChoiceRow& row : rows) {
    if (row.label.hot == 0) continue;
    useLabelStyle(row.label);
    outtextxy(row.label.hotX, row.label.y, std::string(1, row.label.hot));
  }
}
