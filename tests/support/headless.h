// Test support: the graphics layer opened on the headless display.
#pragma once

#include <cstdlib>

#include "platform/host/environment.h"
#include "platform/program/graphics_mode.h"
#include "platform/video/graphics.h"

// Registers the driver and fonts and opens graphics headless, mode 1; the whole
// screen is the viewport and cleared.
inline void openHeadlessGraphics(int mode = 1) {
  setenv("CARDOMAT_VIDEO", "headless", 1);
  readEnvironment();
  registerbgidriver(cgaDriver);
  registerbgifont(gothicFont);
  registerbgifont(smallFont);
  registerbgifont(triplexFont);
  int driver = CGA;
  initgraph(driver, mode, "");
  setviewport(0, 0, getmaxx(), getmaxy(), true);
  cleardevice();
}

// Number of screen pixels of the given colour inside the rectangle (inclusive).
inline int countPixels(int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += screenPixel(x, y) == colour;
  }
  return count;
}
