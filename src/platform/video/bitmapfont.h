// The 8x8 bitmap font (font 0).
#pragma once

inline constexpr int bitmapCell = 8;  // pixels across and down at size 1

// The glyph tables of the 8x8 glyphs are bands of eight glyphs: each string is one pixel
// row of the band's glyphs, eight columns each, '#' for ink, with a space between glyphs.
inline constexpr int glyphsPerBand = 8;

// Whether every row of the bands of glyphCount glyphs holds its band's glyphs.
constexpr bool bandsWellFormed(const char* const* bands, int glyphCount) {
  for (int band = 0; band * glyphsPerBand < glyphCount; ++band) {
    const int glyphs = glyphCount - band * glyphsPerBand < glyphsPerBand
                           ? glyphCount - band * glyphsPerBand
                           : glyphsPerBand;
    for (int row = 0; row < bitmapCell; ++row) {
      const char* text = bands[band * bitmapCell + row];
      int length = 0;
      while (text[length] != '\0') ++length;
      if (length != glyphs * (bitmapCell + 1) - 1) return false;
    }
  }
  return true;
}

// Whether glyph number index of the bands has ink at column col, row row (both 0..7).
inline bool bandPixel(const char* const* bands, int index, int col, int row) {
  const char* rowText = bands[(index / glyphsPerBand) * bitmapCell + row];
  return rowText[(index % glyphsPerBand) * (bitmapCell + 1) + col] == '#';
}

// True when the glyph of code has ink at column col, row row (0..7).
// Codes outside 32..126 are blank.
bool bitmapGlyphPixel(unsigned char code, int col, int row);
