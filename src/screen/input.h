// The input state every screen polls, and the waits of the press-and-release convention.
//
// A screen polls: showPointer, readPointerPosition(pointerX, pointerY), pollKeyboard, then
// tests its choices in its own order (screen/choice_row.h). For the choice taken it sets
// HitBox, flashes the choice's frame, waits for the release and restores the frame; a
// press that left the box (pressCancelled) does nothing else.
#pragma once

#include <cstdint>

#include "screen/geometry.h"

inline constexpr uint8_t noKey = 147;

// The last key of the last poll, upper-cased; noKey when none, 0 for an extended key.
inline uint8_t lastKey = noKey;
// Pointer position as last read: x in pointer units (= design x), y in screen rows.
inline uint16_t pointerX = 0;
inline uint16_t pointerY = 0;

// Where a press must stay until it is released, bounds included.
inline PointerBox HitBox = {0, 0, 639, 199};
// The last press left its HitBox before it was released.
inline bool pressCancelled = false;
// NOKEYBOARD: keys are read and dropped.
inline bool noKeyboard = false;
// Set by pollInputOnce: exactly the left or the right button was down in this poll.
inline bool pressedThisPoll = false;

// Visits every value of the input state: visit(value, start, low, high) with what
// resetInput puts there and the bounds a kept value stays within.
template <class Visit>
void visitInputState(Visit&& visit) {
  visit(lastKey, noKey, 0, 255);
  visit(pointerX, uint16_t(0), 0, 65535);
  visit(pointerY, uint16_t(0), 0, 65535);
  visit(HitBox.x1, uint16_t(0), 0, 65535);
  visit(HitBox.y1, uint16_t(0), 0, 65535);
  visit(HitBox.x2, uint16_t(639), 0, 65535);
  visit(HitBox.y2, uint16_t(199), 0, 65535);
  visit(pressCancelled, false, 0, 1);
  visit(noKeyboard, false, 0, 1);
  visit(pressedThisPoll, false, 0, 1);
}

// The input state as the program starts.
void resetInput();

// a..z as A..Z; other codes stay.
uint8_t upperCaseKey(uint8_t code);

// Reads the pointer into pointerX, pointerY and buttonState.
void readPointerPosition(uint16_t& x, uint16_t& y);

// Drains the keyboard into lastKey (the last key counts); clears pressCancelled.
// With NOKEYBOARD the keys are read and dropped.
void pollKeyboard();

// The poll of a screen that reads the buttons once for all its choices: showPointer,
// readPointer, pollKeyboard, and buttonPressed into pressedThisPoll.
void pollInputOnce();

// A press of the middle button alone or of both buttons together: a hint request.
bool hintPress();

// Waits until the button is released or the pointer leaves HitBox (which cancels the
// press). Returns at once for a key choice: no mouse, or no button down.
void waitForRelease();

// The whole pointer area, for the release wait of a screen that any button leaves.
inline constexpr PointerBox wholePointerArea = {0, 0, 639, 349};

// Polls until a key (lastKey) or any button, then waits for the button's release.
void waitForAnyInput();

// Pointer strictly inside: x against the design values, y against the design y values
// times yScale, unrounded.
bool pointerInside(const DesignBox& box);
// Pointer strictly inside, y against whole screen rows (some dialogs test rows).
bool pointerInsideRows(const DesignBox& rows);
// The pointer lies below the design y: pointerY against designY times yScale.
bool pointerBelow(int designY);
// HitBox from a design box: x as given, y times yScale rounded.
void setHitBox(const DesignBox& box);
