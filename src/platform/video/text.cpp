/*
 * Draws and measures strings, either as scaled lines from a registered stroke font or as square
 * pixel blocks from the bitmap font. The style's font number chooses the path through a table of
 * pointers that registration fills; a number with no entry falls back to the bitmap. Drawing and
 * measuring share one scale and one rounded advance per character, so a width agrees with where
 * the next letter would land, up to the cap of 32767.
 */
#include "platform/video/text.h"

#include <algorithm>
#include <array>

#include "platform/video/bitmapfont.h"

namespace {

constexpr int maxFontNumber = 10;
// Text that starts or runs beyond 16-bit coordinates cannot reach the screen.
constexpr int coordinateLimit = 32767;
// Indexed by font number, so slot 0 stays null. The table holds pointers only: a registered font
// must outlive its use here.
std::array<const StrokeFont*, maxFontNumber + 1> registeredFonts{};

struct Ratio {
  int mult, div;
};
constexpr Ratio sizeFactors[10] = {{3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                   {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};

// v * mult / div rounded half away from zero (div > 0), held to a range
// that no sum of coordinates can overflow.
int scaled(long long v, long long mult, long long div) {
  constexpr long long limit = 1 << 16;
  long long n = v * mult;
  // Division truncates toward zero, so a negative value is negated first and rounded as a positive
  // one. 5 * 3 / 2 gives (30 + 2) / 4 = 8, and -5 gives -8.
  long long q = n >= 0 ? (2 * n + div) / (2 * div) : -((-2 * n + div) / (2 * div));
  return static_cast<int>(std::clamp(q, -limit, limit));
}

struct StrokeScale {
  long long multX, divX, multY, divY;
  int scaleX(long long units) const { return scaled(units, multX, divX); }
  int scaleY(long long units) const { return scaled(units, multY, divY); }
};

// A factor that is not positive counts as 1:1.
StrokeScale strokeScale(const StrokeFont& font, const TextStyle& style) {
  bool xValid = style.multX > 0 && style.divX > 0, yValid = style.multY > 0 && style.divY > 0;
  // The units join the divisor so that each length is rounded once. With 8 units a pixel and the
  // factor 3/5, 20 units become 60 / 40 = 1.5, drawn as 2.
  long long units = std::max(font.unitsPerPixel, 1);
  return {xValid ? style.multX : 1, (xValid ? style.divX : 1) * units, yValid ? style.multY : 1,
          (yValid ? style.divY : 1) * units};
}

const StrokeGlyph* glyphFor(const StrokeFont& font, unsigned char code) {
  int index = code - font.firstChar;
  if (index < 0 || index >= font.glyphCount) return nullptr;
  return &font.glyphs[index];
}

// Characters the font lacks take the room of a space.
int advanceOf(const StrokeFont& font, unsigned char code) {
  const StrokeGlyph* glyph = glyphFor(font, code);
  // A font without a space as well gives an advance of 0, so the next letter lands on the same
  // place.
  if (glyph == nullptr) glyph = glyphFor(font, ' ');
  return glyph == nullptr ? 0 : glyph->advance;
}

// Each point is scaled from the glyph's origin, not from the point before it, so rounding errors
// do not add up along a stroke. A pen-up point still moves the pen.
void drawGlyph(int originX, int y, const StrokeFont& font, const StrokeGlyph& glyph,
               const StrokeScale& scale, LineFn drawLine) {
  int penX = originX, penY = y;
  for (int i = 0; i < glyph.pointCount; ++i) {
    const StrokePoint& p = font.points[glyph.firstStroke + i];
    int px = originX + scale.scaleX(p.x);
    int py = y + scale.scaleY(p.y);
    if (!p.penUp) drawLine(penX, penY, px, py);
    penX = px;
    penY = py;
  }
}

// Each glyph advances by a whole number of pixels, so a letter drawn alone
// at its place in a text covers the same pixels.
int scaledAdvance(const StrokeFont& font, const StrokeScale& scale, unsigned char code) {
  return scale.scaleX(advanceOf(font, code));
}

// The strike fitted to exactly this scale, if the font has one.
const FittedStrike* fittedStrikeFor(const StrokeFont& font, const StrokeScale& scale) {
  long long units = std::max(font.unitsPerPixel, 1);
  for (int i = 0; i < font.strikeCount; ++i) {
    const FittedStrike& s = font.strikes[i];
    // Cross-multiplied to compare the fractions exactly: with 8 units a pixel, a strike for 4/2
    // matches a style of 2/1, as 2 * 2 * 8 equals 4 * 8.
    if (scale.multX * s.divX * units == s.multX * scale.divX &&
        scale.multY * s.divY * units == s.multY * scale.divY) {
      return &s;
    }
  }
  return nullptr;
}

// A fitted strike's points are pixels: the same font with one unit a pixel.
StrokeFont strikeAsFont(const StrokeFont& font, const FittedStrike& strike) {
  // The copy keeps firstChar and glyphCount, so a strike's glyph table must cover the same codes
  // in the same order. It keeps unitsPerPixel too, which is why the caller passes a 1:1 scale of
  // its own.
  StrokeFont fitted = font;
  fitted.glyphs = strike.glyphs;
  fitted.points = strike.points;
  return fitted;
}

void renderStroke(int x, int y, const std::string& text, const StrokeFont& font,
                  const TextStyle& style, LineFn drawLine) {
  StrokeScale scale = strokeScale(font, style);
  const FittedStrike* strike = fittedStrikeFor(font, scale);
  StrokeFont drawn = strike != nullptr ? strikeAsFont(font, *strike) : font;
  StrokeScale drawScale = strike != nullptr ? StrokeScale{1, 1, 1, 1} : scale;
  for (char c : text) {
    // A plain char may be signed; without the cast, codes above 127 could turn negative and miss
    // their glyph.
    auto code = static_cast<unsigned char>(c);
    const StrokeGlyph* glyph = glyphFor(drawn, code);
    if (glyph != nullptr) drawGlyph(x, y, drawn, *glyph, drawScale, drawLine);
    // Advances come from the outline font even when a strike is drawn, which keeps the text as
    // wide as renderedTextWidth says.
    x += scaledAdvance(font, scale, code);
    if (x > coordinateLimit) break;
  }
}

// Clamped again because size is a plain field that can be set without applyFontSize.
int bitmapScale(const TextStyle& style) { return std::clamp(style.size, 1, 10); }

void renderBitmap(int x, int y, const std::string& text, const TextStyle& style,
                  PixelFn plotPixel) {
  int n = bitmapScale(style);
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    for (int row = 0; row < bitmapCell; ++row) {
      for (int col = 0; col < bitmapCell; ++col) {
        if (!bitmapGlyphPixel(code, col, row)) continue;
        // A font pixel becomes an n by n block: at size 3, column 2 covers x + 6 to x + 8.
        for (int dy = 0; dy < n; ++dy) {
          for (int dx = 0; dx < n; ++dx) plotPixel(x + col * n + dx, y + row * n + dy);
        }
      }
    }
    x += bitmapCell * n;
    if (x > coordinateLimit) break;
  }
}

const StrokeFont* strokeFontOf(const TextStyle& style) {
  return style.font == 0 ? nullptr : strokeFontFor(style.font);
}

}  // namespace

// Overwrites factors that were set directly, so custom ones must be set after this call.
void applyFontSize(TextStyle& style, int size) {
  style.size = std::clamp(size, 1, 10);
  const Ratio& r = sizeFactors[style.size - 1];
  style.multX = style.multY = r.mult;
  style.divX = style.divY = r.div;
}

const StrokeFont* strokeFontFor(int fontNumber) {
  if (fontNumber < 1 || fontNumber > maxFontNumber) return nullptr;
  return registeredFonts[fontNumber];
}

void registerStrokeFont(const StrokeFont& font) {
  if (font.fontNumber < 1 || font.fontNumber > maxFontNumber) return;
  // A later font with the same number replaces the earlier one.
  registeredFonts[font.fontNumber] = &font;
}

void renderText(int x, int y, const std::string& text, const TextStyle& style, LineFn drawLine,
                PixelFn plotPixel) {
  if (x < -coordinateLimit || x > coordinateLimit || y < -coordinateLimit || y > coordinateLimit) {
    return;
  }
  if (const StrokeFont* font = strokeFontOf(style)) {
    renderStroke(x, y, text, *font, style, drawLine);
  } else {
    renderBitmap(x, y, text, style, plotPixel);
  }
}

int renderedTextWidth(const std::string& text, const TextStyle& style) {
  const StrokeFont* font = strokeFontOf(style);
  if (font == nullptr) return static_cast<int>(text.size()) * bitmapCell * bitmapScale(style);
  StrokeScale scale = strokeScale(*font, style);
  // Summed in 64 bits and capped only at the end, so a long text cannot overflow the sum.
  long long width = 0;
  for (char c : text) width += scaledAdvance(*font, scale, static_cast<unsigned char>(c));
  return static_cast<int>(std::min<long long>(width, coordinateLimit));
}

int renderedTextHeight(const TextStyle& style) {
  const StrokeFont* font = strokeFontOf(style);
  if (font == nullptr) return bitmapCell * bitmapScale(style);
  return strokeScale(*font, style).scaleY(font->height);
}
