// Test support for screens: pictures for people to look at, and pixel checks of
// what a screen drew.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/source/script.h"
#include "platform/video/graphics.h"
#include "support/script_run.h"
#include "support/temp_dir.h"

// CARDOMAT_SCREEN_SNAPSHOT=DIR keeps the screens' pictures in DIR; otherwise they go
// to the temporary directory given.
inline std::string screenSnapshotPath(const TempDir& temp, const std::string& name) {
  const char* dir = std::getenv("CARDOMAT_SCREEN_SNAPSHOT");
  return dir != nullptr ? std::string(dir) + "/" + name : temp.file(name);
}

// The script with every "click X Y [BUTTON]" held down for a second, as a hand
// presses: a screen that reads the buttons again after its poll then sees the press.
inline std::string heldClicks(const std::string& script) {
  std::istringstream in(script);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.rfind("click ", 0) == 0) {
      std::istringstream words(line.substr(6));
      std::string x, y, button;
      words >> x >> y >> button;
      out += "move " + x + " " + y + "\ndown " + (button.empty() ? "left" : button) +
             "\nwait 1\nup\nwait 1\n";
    } else {
      out += line + "\n";
    }
  }
  return out;
}

// The steps of a script for a screen: its clicks held, and a second at the end for
// the screen to act on the last step before the script runs out.
inline std::vector<ScriptStep> screenScript(const std::string& script);

// The palette indices of a rectangle of a picture, row by row.
inline std::vector<uint8_t> region(const std::vector<uint8_t>& picture, int x1, int y1, int x2,
                                   int y2) {
  std::vector<uint8_t> out;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) out.push_back(picture[std::size_t(y * screenWidth + x)]);
  }
  return out;
}

// The rectangle as the drawing alone leaves it on a cleared screen.
template <typename Draw>
std::vector<uint8_t> drawnAlone(int x1, int y1, int x2, int y2, Draw draw) {
  cleardevice();
  draw();
  return region(framebuffer(), x1, y1, x2, y2);
}

// The text alone, in a colour and style, at (x, y).
inline std::vector<uint8_t> textAlone(int x1, int y1, int x2, int y2, int font, int size,
                                      int colour, int x, int y, const std::string& text) {
  return drawnAlone(x1, y1, x2, y2, [&] {
    settextstyle(font, 0, size);
    setcolor(colour);
    outtextxy(x, y, text);
  });
}

// Pixels of a colour in a rectangle of a picture.
inline int colourCount(const std::vector<uint8_t>& picture, int x1, int y1, int x2, int y2,
                       int colour) {
  int count = 0;
  for (uint8_t pixel : region(picture, x1, y1, x2, y2)) count += pixel == colour;
  return count;
}

// Every pixel of the rectangle's outline is in the colour.
inline bool outlineInColour(const std::vector<uint8_t>& picture, int x1, int y1, int x2, int y2,
                            int colour) {
  const int width = x2 - x1 + 1, height = y2 - y1 + 1;
  return colourCount(picture, x1, y1, x2, y1, colour) == width &&
         colourCount(picture, x1, y2, x2, y2, colour) == width &&
         colourCount(picture, x1, y1, x1, y2, colour) == height &&
         colourCount(picture, x2, y1, x2, y2, colour) == height;
}

inline std::vector<ScriptStep> screenScript(const std::string& script) {
  return scriptSteps(script.empty() ? script : heldClicks(script) + "wait 1\n");
}
