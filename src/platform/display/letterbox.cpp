/*
 * Keeps the full height or width, whichever limits a 4:3 picture, and derives the other side.
 */
#include "platform/display/letterbox.h"

#include <algorithm>

PictureBox letterbox(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  PictureBox r{};
  if (width * 3 > height * 4) {
    r.h = height;
    r.w = height * 4 / 3;
  } else {
    r.w = width;
    r.h = width * 3 / 4;
  }
  r.w = std::max(r.w, 1);
  // A width of 1 gives 1 * 3 / 4 = 0 above.
  r.h = std::max(r.h, 1);
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}
