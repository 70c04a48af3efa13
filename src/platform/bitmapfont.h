// The 8x8 bitmap font (font 0).
#pragma once

inline constexpr int bitmapCell = 8;  // pixels across and down at size 1

// True when the glyph of code has ink at column col, row row (0..7).
// Codes outside 32..126 are blank.
bool bitmapGlyphPixel(unsigned char code, int col, int row);
