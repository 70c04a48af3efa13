// The mouse module: the pointer service and the pointer shapes.
#pragma once

#include <cstdint>
#include <string>

struct PointerShape {
  uint16_t screenMask[16];  // ANDed with the screen; bit 15 is the leftmost pixel
  uint16_t cursorMask[16];  // XORed onto the result
  int16_t hotSpotX;
  int16_t hotSpotY;
};

inline bool mousePresent = false;
// Button state of the last read: 0 none, 1 left, 2 right, 3 middle, 4 left and right.
inline uint8_t buttonState = 0;
inline bool pointerVisible = false;
inline bool lastPressed = false;
inline int pressDelay = 0;
inline PointerShape pointerShapes[8] = {};
inline PointerShape diskShape = {};

void resetMouse();
void showPointer();
void hidePointer();
void setPointerXRange(int min, int max);
void setPointerYRange(int min, int max);
void setPointerShape(const PointerShape& shape);
void setPressDelay(int ms);
void selectPointerShape(int n);

uint16_t parseMaskRow(const std::string& text);
// The module start-up: reset, press delay, shapes, lastPressed; without a mouse when not
// installed (CARDOMAT_MOUSE=0, or a replayed session's).
void startMouseModule(bool installed = true);

// The driver side, kept by this layer: position in driver units (x 0..639,
// y 0..199), ranges, show/hide counter, button bits, installed shape.
struct MouseDriver {
  bool installed = true;  // false: no mouse (CARDOMAT_MOUSE=0)
  int x = 320, y = 100;
  int minX = 0, maxX = 639, minY = 0, maxY = 199;
  int showCounter = -1;          // shown while 0
  int buttons = 0;               // bit 0 left, 1 right, 2 middle: what the next read sees
  int held = 0;                  // the buttons as the player holds them now
  int unseenPresses = 0;         // pressed since the last read of the buttons
  unsigned long long reads = 0;  // how often the program has read the pointer
  PointerShape shape = {};
};
inline MouseDriver mouseDriver;
// The driver's side of readPointer and setPointerPosition (program/reads.h): a read of
// the pointer, which every press has been seen by; and a jump, false without a mouse.
void driverRead(int& x, int& y);
bool driverPlace(int x, int y);
// The side of the display, the script and a replay (each also into handedInput): move (clamped to
// the ranges) and buttons. A press is seen by at least one read of the buttons before its release
// counts, however quickly the button came up again.
void driverMoveTo(int x, int y);
void driverSetButtons(int bits);
bool driverPointerShown();

// Visits the pointer service's and the driver's values that a match log keeps:
// visit(value, start, low, high), start as the module's start leaves it. The driver's
// read count stays out: the pointer queue measures its own reads by it.
template <class Visit>
void visitMouseState(Visit&& visit) {
  visit(buttonState, uint8_t(0), 0, 4);
  visit(pointerVisible, false, 0, 1);
  visit(lastPressed, false, 0, 1);
  visit(pressDelay, 0, 0, 10000);
  MouseDriver& d = mouseDriver;
  visit(d.installed, true, 0, 1);
  visit(d.minX, 0, 0, 639);
  visit(d.maxX, 639, d.minX, 639);
  visit(d.minY, 0, 0, 199);
  visit(d.maxY, 199, d.minY, 199);
  visit(d.x, 320, d.minX, d.maxX);
  visit(d.y, 100, d.minY, d.maxY);
  visit(d.showCounter, -1, -(1 << 20), 0);
  visit(d.buttons, 0, 0, 7);
  visit(d.held, 0, 0, 7);
  visit(d.unseenPresses, 0, 0, 7);
  for (uint16_t& row : d.shape.screenMask) visit(row, uint16_t(0), 0, 65535);
  for (uint16_t& row : d.shape.cursorMask) visit(row, uint16_t(0), 0, 65535);
  visit(d.shape.hotSpotX, int16_t(0), -16, 16);
  visit(d.shape.hotSpotY, int16_t(0), -16, 16);
}
