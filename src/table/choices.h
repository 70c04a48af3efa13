// Keyboard and pointer polling, and the press-and-release convention of every screen.
//
// A screen polls: showPointer, readPointerPosition(pointerX, pointerY), pollKeyboard, then
// tests its choices in its own order. For the choice taken it sets HitBox, flashes
// the choice's frame, waits for the release and restores the frame; a press that
// left the box (pressCancelled) does nothing else.
#pragma once

#include <cstdint>

inline constexpr uint8_t noKey = 147;

// The last key of the last poll, upper-cased; noKey when none, 0 for an extended key.
inline uint8_t lastKey = noKey;
// Pointer position as last read: x in pointer units (= design x), y in screen rows.
inline uint16_t pointerX = 0;
inline uint16_t pointerY = 0;

// Where a press must stay until it is released: x in pointer units, y in screen rows,
// bounds included.
struct PointerBox {
  uint16_t x1, x2, y1, y2;
};
inline PointerBox HitBox = {0, 639, 0, 199};
// The last press left its HitBox before it was released.
inline bool pressCancelled = false;

// Reads the pointer into pointerX, pointerY and buttonState.
void readPointerPosition(uint16_t& x, uint16_t& y);

// Drains the keyboard into lastKey (the last key counts); clears pressCancelled.
// With NOKEYBOARD the keys are read and dropped.
void pollKeyboard();

// Waits until the button is released or the pointer leaves HitBox (which cancels the
// press). Returns at once for a key choice: no mouse, or no button down.
void waitForRelease();

// The whole pointer area, for the release wait of a screen that any button leaves.
inline constexpr PointerBox wholePointerArea = {0, 639, 0, 349};

// Polls until a key (lastKey) or any button, then waits for the button's release.
void waitForAnyInput();

// The choice convention's pieces, for screens to use in their own order.

// A box in design units: x1..x2 design x, y1..y2 design y.
struct DesignBox {
  int x1, x2, y1, y2;
};
// Pointer strictly inside: x against the design values, y against the design y values
// times yScale, unrounded.
bool pointerInside(const DesignBox& box);
// Pointer strictly inside, y against whole screen rows (some dialogs test rows).
bool pointerInsideRows(int x1, int x2, int row1, int row2);
// HitBox from a design box: x as given, y times yScale rounded.
void setHitBox(const DesignBox& box);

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
void flashFrame(const ChoiceFrame& frame);
void restoreFrame(const ChoiceFrame& frame);

// For the choice taken, once HitBox is set: hides the pointer, flashes the frame, waits
// for the release and restores the frame. True when the choice went through.
bool confirmChoice(const ChoiceFrame& frame);
