// Text rendering for the graphics layer: the 8x8 bitmap font and the stroke fonts.
#pragma once

#include <cstdint>
#include <string>

// A stroked font held in the program (generated at build time). Coordinates
// are font units; at size 4 a pixel is unitsPerPixel units.
struct StrokeGlyph {
  int advance;      // font units
  int firstStroke;  // index of the glyph's first point in StrokeFont::points
  int pointCount;   // points of this glyph; each stroke starts with a pen-up
};
struct StrokePoint {
  int16_t x;   // font units, right from the glyph's origin
  int16_t y;   // font units, down from the top of the cell
  bool penUp;  // true: move here without drawing
};
// The glyphs fitted to the pixel grid of one scale, drawn in place of the
// outlines at exactly that scale (the factors as setusercharsize takes them).
// Points are whole pixels of that scale; advances are the outlines'.
struct FittedStrike {
  int multX, divX, multY, divY;
  const StrokeGlyph* glyphs;
  const StrokePoint* points;
};
struct StrokeFont {
  const char* name;
  int fontNumber;
  int unitsPerPixel;  // font units per pixel at size 4
  int height;         // cell height in font units
  int firstChar;      // code of glyphs[0]
  int glyphCount;
  const StrokeGlyph* glyphs;
  const StrokePoint* points;
  int strikeCount = 0;
  const FittedStrike* strikes = nullptr;
};

struct TextStyle {
  int font = 0;       // 0 bitmap, 1 Triplex, 2 Small, 4 Gothic
  int direction = 0;  // 0 horizontal (the only direction drawn)
  int size = 1;
  // Scale factors of the stroke fonts; settextstyle sets them from the size,
  // setusercharsize sets them directly.
  int multX = 1, divX = 1, multY = 1, divY = 1;
};

// Sets the size (1..10, others clamped) and the stroke font factors for it:
// 3/5, 2/3, 3/4, 1, 4/3, 5/3, 2, 5/2, 3, 4; size 4 is 1:1.
void applyFontSize(TextStyle& style, int size);

// The stroke font with this number, or nullptr when none is registered for it.
const StrokeFont* strokeFontFor(int fontNumber);
// Registers a font under its number (1..10); other numbers are ignored.
void registerStrokeFont(const StrokeFont& font);

// Draws text with its top left corner at (x, y), in the callers' coordinates,
// through the given line and pixel operations (which clip). Characters the
// font lacks are left blank. An unregistered stroke font draws as font 0.
using LineFn = void (*)(int x1, int y1, int x2, int y2);
using PixelFn = void (*)(int x, int y);
void renderText(int x, int y, const std::string& text, const TextStyle& style, LineFn drawLine,
                PixelFn plotPixel);

int renderedTextWidth(const std::string& text, const TextStyle& style);
int renderedTextHeight(const TextStyle& style);
