// Prints the text screen's 256 glyphs for the browser tests, which read the text screen
// back from the canvas: one line a code, eight rows of eight "0" and "1" each.
#include "platform/video/pc_glyphs.h"

#include <cstdio>

int main() {
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        std::putchar(pcGlyphPixel(static_cast<unsigned char>(code), col, row) ? '1' : '0');
      }
    }
    std::putchar('\n');
  }
  return 0;
}
