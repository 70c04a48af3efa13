// The geometry and colours every screen shares.
//
// Screens are laid out on a 640x350 design grid: screen x = design x / 2, screen row =
// design y times yScale, rounded. The pointer reports x in design units and y in screen
// rows. Every box is written x1, y1, x2, y2, whatever its units.
#pragma once

#include <cmath>
#include <cstdint>

// Turns a design y into a screen row. Slightly below 0.57, so design y 150 gives row 85.
inline constexpr double yScale = 0.569999999999709;

// Colours, fixed for the whole run (0 is the background, 15 white).
inline constexpr int highlightColour = 1;
inline constexpr int frameColour = 2;

inline int screenX(int designX) { return designX / 2; }
inline int screenY(int designY) { return static_cast<int>(std::round(designY * yScale)); }

// A rectangle in screen pixels.
struct ScreenRect {
  int x1, y1, x2, y2;
};

// A box in design units: x1..x2 design x, y1..y2 design y (or screen rows where a
// row says so).
struct DesignBox {
  int x1, y1, x2, y2;
};

// A box in pointer units: x1..x2 design x, y1..y2 screen rows.
struct PointerBox {
  uint16_t x1, y1, x2, y2;
};

// A text and where it is drawn, in screen pixels.
struct ScreenText {
  const char* text;
  int x, y;
};
