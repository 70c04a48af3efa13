/*
 * Draws in palette indices on a 320x200 byte buffer and keeps the state that one drawing call
 * leaves for the next. All of it is in the single object g: pixels, colours, current position,
 * viewport, text style and the pending result code. Lines, ellipses, text and images reach the
 * buffer through plot, which adds the viewport's origin and clips; bar, floodfill and the clears
 * write to it directly. The calls that paint end with changed, so a display can compare
 * frameVersion to see that the picture may differ. Errors are left in g.result until graphresult
 * collects them.
 */
#include "platform/video/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/video/text.h"

const BgiDriver cgaDriver = {"CGA", CGA};

namespace {

// Corners are absolute screen coordinates and both are inclusive, so the default covers columns
// 0..319 and rows 0..199. Drawing coordinates are relative to x1, y1 even when clip is off.
struct Viewport {
  int x1 = 0, y1 = 0, x2 = screenWidth - 1, y2 = screenHeight - 1;
  bool clip = true;
};

struct GraphState {
  // One byte a pixel, row by row, holding 0..3: each write masks its colour with 3. The size never
  // changes, so y * screenWidth + x is a valid index for any point on the screen.
  std::vector<uint8_t> pixels = std::vector<uint8_t>(screenWidth * screenHeight, 0);
  uint64_t version = 0;
  int result = grOk;
  bool open = false;
  bool driverRegistered = false;
  int driver = 0;
  int mode = 1;
  int colour = 3;
  int fillPattern = 1;
  int fillColour = 3;
  int cpX = 0, cpY = 0;
  Viewport view;
  TextStyle text;
};

GraphState g;

// The twelve fill patterns, 8x8, bit 7 leftmost; row index is screen y mod 8.
constexpr uint8_t fillPatterns[12][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                          // 0 empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 1 solid
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},              // 2 lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 3 light slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // 4 slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // 5 backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // 6 light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // 7 hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 8 cross-hatch: an X a cell
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // 9 interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // 10 wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 close dots
};

// Called once an operation and not once a pixel, since plot leaves the version alone. An operation
// clipped away entirely still counts.
void changed() { ++g.version; }

bool insideView(int ax, int ay) {
  // The screen's edge holds even with clipping off; it is what keeps the index into g.pixels in
  // range.
  if (ax < 0 || ay < 0 || ax >= screenWidth || ay >= screenHeight) return false;
  if (!g.view.clip) return true;
  return ax >= g.view.x1 && ax <= g.view.x2 && ay >= g.view.y1 && ay <= g.view.y2;
}

// Viewport-relative plot with clipping.
void plot(int x, int y, int colour) {
  int ax = x + g.view.x1;
  int ay = y + g.view.y1;
  // The mask wraps larger colours into the palette: 7 is drawn as 3, 4 as 0.
  if (insideView(ax, ay)) g.pixels[ay * screenWidth + ax] = static_cast<uint8_t>(colour & 3);
}

int fillColourAt(int ax, int ay) {
  int pattern = std::clamp(g.fillPattern, 0, 11);
  // Indexed by absolute screen position, so the patterns of neighbouring areas join without a
  // seam. Pattern 3 has 0x01 in row 0: at ax = 7 the shift is 0 and the bit is set, at ax = 0 the
  // shift is 7 and it is clear.
  bool on = (fillPatterns[pattern][ay & 7] >> (7 - (ax & 7))) & 1;
  // The gaps of a pattern are painted in colour 0; what was under them does not show through.
  return on ? g.fillColour : 0;
}

// Bresenham's line for all directions, both ends included. dy is kept negative, so err weighs the
// two axes against each other, and one turn may step both. From (0,0) to (2,1), err starts at 1
// and the points are (0,0), (1,1), (2,1).
void drawLine(int x1, int y1, int x2, int y2, int colour) {
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

// textLine and textPixel are the callbacks outtextxy hands to renderText; they add the current
// colour and send the text through plot, so it is clipped like other drawing.
void textLine(int x1, int y1, int x2, int y2) { drawLine(x1, y1, x2, y2, g.colour); }
void textPixel(int x, int y) { plot(x, y, g.colour); }

// Mirrors one point into the four quadrants. On an axis the points coincide, which is harmless as
// plot overwrites.
void plotEllipsePoints(int cx, int cy, int x, int y) {
  plot(cx + x, cy + y, g.colour);
  plot(cx - x, cy + y, g.colour);
  plot(cx + x, cy - y, g.colour);
  plot(cx - x, cy - y, g.colour);
}

// Midpoint ellipse with radii rx, ry.
void drawEllipse(int cx, int cy, int rx, int ry) {
  // A flat ellipse has no curve to follow. With both radii 0 the line is a single point, so a
  // circle of radius 0 is a dot.
  if (rx <= 0 || ry <= 0) {
    drawLine(cx - rx, cy - ry, cx + rx, cy + ry, g.colour);
    return;
  }
  long long rx2 = 1LL * rx * rx, ry2 = 1LL * ry * ry;
  long long x = 0, y = ry;
  // Throughout, px is 2 * ry2 * x and py is 2 * rx2 * y; each step of x or y must adjust its
  // partner. 64-bit values hold the products of squared radii.
  long long px = 0, py = 2 * rx2 * y;
  // The sign of p tells whether the midpoint between the two candidate pixels lies inside the
  // ellipse. For radii 12 and 10 it starts at 100 - 1440 + 36 = -1304; the first step makes px 200
  // and p -1004, and y stays 10.
  long long p = ry2 - rx2 * ry + rx2 / 4;
  // The flat part of the arc: x moves every turn and y only when p is not negative. It ends where
  // px reaches py, as from there the arc falls faster than it runs.
  while (px < py) {
    plotEllipsePoints(cx, cy, int(x), int(y));
    ++x;
    px += 2 * ry2;
    if (p < 0) {
      p += ry2 + px;
    } else {
      --y;
      py -= 2 * rx2;
      p += ry2 + px - py;
    }
  }
  // The steep part moves y every turn, so p is set anew for a midpoint half a pixel along in x.
  // Squaring 2x + 1 and dividing by 4 gives (x + 1/2) squared in whole numbers.
  p = ry2 * (2 * x + 1) * (2 * x + 1) / 4 + rx2 * (y - 1) * (y - 1) - rx2 * ry2;
  while (y >= 0) {
    plotEllipsePoints(cx, cy, int(x), int(y));
    --y;
    py -= 2 * rx2;
    if (p > 0) {
      p += rx2 - py;
    } else {
      ++x;
      px += 2 * ry2;
      p += rx2 - py + px;
    }
  }
}

// Holds the width and height less one, as getimage stores them, ahead of one byte a pixel.
struct ImageHeader {
  uint16_t width;
  uint16_t height;
};

}  // namespace

int registerbgidriver(const BgiDriver& driver) {
  // A refusal returns the negative code and also leaves it for graphresult.
  if (driver.driverNumber != CGA || graphicsFaults.refusedName == driver.name) {
    return g.result = grInvalidDriver;
  }
  g.driverRegistered = true;
  return driver.driverNumber;
}

int registerbgifont(const StrokeFont& font) {
  if (font.glyphCount <= 0 || font.glyphs == nullptr || font.points == nullptr ||
      graphicsFaults.refusedName == font.name) {
    return g.result = grInvalidFont;
  }
  // Number 0 is the built-in bitmap font and cannot be registered. The font's data is checked
  // first, so an empty font reports grInvalidFont whatever its number.
  if (font.fontNumber < 1 || font.fontNumber > 10) return g.result = grInvalidFontNum;
  registerStrokeFont(font);
  return font.fontNumber;
}

// Reading the code clears it: a second call returns grOk unless something failed in between.
int graphresult() { return std::exchange(g.result, grOk); }

DrawingState drawingState() {
  // Positional: the order must match the fields of DrawingState, where a swap of two ints would
  // still compile.
  return {g.colour,    g.fillPattern, g.fillColour, g.cpX,        g.cpY,       g.view.x1,
          g.view.y1,   g.view.x2,     g.view.y2,    g.view.clip,  g.text.font, g.text.direction,
          g.text.size, g.text.multX,  g.text.divX,  g.text.multY, g.text.divY};
}

bool restoreDrawingState(const DrawingState& s) {
  const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
  // Everything is checked before anything is assigned, so a refused state leaves g whole. The
  // nested ranges also force viewX1 <= viewX2 and viewY1 <= viewY2. A stroke font passes only if
  // it is already registered, so fonts must be registered before a state that uses them is
  // restored.
  const bool sound = within(s.colour, -32768, 32767) && within(s.fillPattern, 0, 11) &&
                     within(s.fillColour, -32768, 32767) && within(s.cpX, -32768, 32767) &&
                     within(s.cpY, -32768, 32767) && within(s.viewX1, 0, s.viewX2) &&
                     within(s.viewX2, 0, screenWidth - 1) && within(s.viewY1, 0, s.viewY2) &&
                     within(s.viewY2, 0, screenHeight - 1) &&
                     (s.font == DEFAULT_FONT || strokeFontFor(s.font) != nullptr) &&
                     within(s.direction, 0, 1) && within(s.size, 1, 10) &&
                     within(s.multX, 1, 1000) && within(s.divX, 1, 1000) &&
                     within(s.multY, 1, 1000) && within(s.divY, 1, 1000);
  if (!sound) return false;
  g.colour = s.colour;
  g.fillPattern = s.fillPattern;
  g.fillColour = s.fillColour;
  g.cpX = s.cpX;
  g.cpY = s.cpY;
  g.view = Viewport{s.viewX1, s.viewY1, s.viewX2, s.viewY2, s.clip};
  g.text = TextStyle{s.font, s.direction, s.size, s.multX, s.divX, s.multY, s.divY};
  return true;
}

std::string grapherrormsg(int code) {
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found";
    case grInvalidDriver: return "Invalid device driver file";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

bool graphicsOpen() { return g.open; }

bool bgiDriverRegistered() { return g.driverRegistered; }

void setGraphResult(int code) { g.result = code; }

// Clears the picture but leaves colours, viewport and text style alone; startDrawing resets those.
void openGraphicsMode(int mode) {
  std::fill(g.pixels.begin(), g.pixels.end(), 0);
  changed();
  g.mode = mode;
  g.open = true;
}

void startDrawing(int driver) {
  g.driver = driver;
  g.result = grOk;
  // These values repeat the initial ones of GraphState; change both together.
  g.view = Viewport{};
  g.colour = 3;
  g.fillPattern = 1;
  g.fillColour = 3;
  g.cpX = g.cpY = 0;
  g.text = TextStyle{};
}

// The pixels stay, so the last picture can still be read after the close.
bool closeGraphicsMode() { return std::exchange(g.open, false); }

int getmaxx() { return screenWidth - 1; }
int getmaxy() { return screenHeight - 1; }

void setviewport(int x1, int y1, int x2, int y2, bool clip) {
  // A bad rectangle changes nothing but the result code. The check keeps the corners ordered and
  // on the screen, and clearviewport relies on that to index g.pixels without one of its own.
  if (x1 < 0 || y1 < 0 || x2 >= screenWidth || y2 >= screenHeight || x1 > x2 || y1 > y2) {
    g.result = grError;
    return;
  }
  g.view = Viewport{x1, y1, x2, y2, clip};
  // The current position is relative to the viewport, so it starts again at the new corner.
  g.cpX = g.cpY = 0;
}

void clearviewport() {
  for (int y = g.view.y1; y <= g.view.y2; ++y) {
    std::fill_n(&g.pixels[y * screenWidth + g.view.x1], g.view.x2 - g.view.x1 + 1, 0);
  }
  g.cpX = g.cpY = 0;
  changed();
}

void cleardevice() {
  std::fill(g.pixels.begin(), g.pixels.end(), 0);
  // The viewport itself stays as set; only the position returns to its corner.
  g.cpX = g.cpY = 0;
  changed();
}

void setcolor(int colour) { g.colour = colour; }
int getcolor() { return g.colour; }

void setfillstyle(int pattern, int colour) {
  // The colour is not checked here, as it is masked when painted.
  if (pattern < 0 || pattern > 11) {
    g.result = grError;
    return;
  }
  g.fillPattern = pattern;
  g.fillColour = colour;
}

void bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Only the part inside the viewport (or the screen) is visited.
  const bool clip = g.view.clip;
  // Far-off coordinates are cut to one screen's size first, which changes no visible edge: the
  // viewport's x1 lies in 0..319, so adding -320 is still left of the screen and adding 320 is
  // past its right edge. If nothing is visible, left exceeds right or top exceeds bottom and the
  // loops do not run.
  const int left = std::max(clip ? g.view.x1 : 0, g.view.x1 + std::max(x1, -screenWidth));
  const int right =
      std::min(clip ? g.view.x2 : screenWidth - 1, g.view.x1 + std::min(x2, screenWidth));
  const int top = std::max(clip ? g.view.y1 : 0, g.view.y1 + std::max(y1, -screenHeight));
  const int bottom =
      std::min(clip ? g.view.y2 : screenHeight - 1, g.view.y1 + std::min(y2, screenHeight));
  for (int ay = top; ay <= bottom; ++ay) {
    for (int ax = left; ax <= right; ++ax) {
      g.pixels[ay * screenWidth + ax] = uint8_t(fillColourAt(ax, ay) & 3);
    }
  }
  changed();
}

void rectangle(int x1, int y1, int x2, int y2) {
  drawLine(x1, y1, x2, y1, g.colour);
  drawLine(x2, y1, x2, y2, g.colour);
  drawLine(x2, y2, x1, y2, g.colour);
  drawLine(x1, y2, x1, y1, g.colour);
  changed();
}

void line(int x1, int y1, int x2, int y2) {
  drawLine(x1, y1, x2, y2, g.colour);
  changed();
}

void moveto(int x, int y) {
  g.cpX = x;
  g.cpY = y;
}

void linerel(int dx, int dy) {
  drawLine(g.cpX, g.cpY, g.cpX + dx, g.cpY + dy, g.colour);
  // The position moves by the full distance even where the line was clipped.
  g.cpX += dx;
  g.cpY += dy;
  changed();
}

int getx() { return g.cpX; }
int gety() { return g.cpY; }

void circle(int x, int y, int radius) {
  // A pixel is 1.2 times as tall as it is wide: the vertical radius is 5/6 of the horizontal.
  int vertical = static_cast<int>(std::round(radius * 5.0 / 6.0));
  drawEllipse(x, y, radius, vertical);
  changed();
}

void putpixel(int x, int y, int colour) {
  plot(x, y, colour);
  changed();
}

int getpixel(int x, int y) {
  int ax = x + g.view.x1, ay = y + g.view.y1;
  // Only the screen's edge counts here, not the clipping: a pixel outside the viewport can be read
  // though plot would not write it.
  if (ax < 0 || ay < 0 || ax >= screenWidth || ay >= screenHeight) return 0;
  return g.pixels[ay * screenWidth + ax];
}

void floodfill(int x, int y, int border) {
  int sx = x + g.view.x1, sy = y + g.view.y1;
  uint8_t stop = uint8_t(border & 3);
  // Starting on the border colour or outside the clipped area fills nothing and leaves the version
  // as it was.
  if (!insideView(sx, sy) || g.pixels[sy * screenWidth + sx] == stop) return;
  // The region is found first and painted after, so the pattern's own pixels
  // never act as a border. The marks are cleared again region by region.
  static std::vector<uint8_t> seen(screenWidth * screenHeight, 0);
  std::vector<int> region{sy * screenWidth + sx};
  seen[region[0]] = 1;
  // The region doubles as the queue of a breadth-first search. It grows inside the loop, so it is
  // walked by index; push_back may move its storage.
  for (std::size_t next = 0; next < region.size(); ++next) {
    const int px = region[next] % screenWidth, py = region[next] / screenWidth;
    const int neighbours[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
    for (const auto& n : neighbours) {
      // Must come before the index is formed: column 320 of one row would otherwise be column 0 of
      // the next.
      if (!insideView(n[0], n[1])) continue;
      int at = n[1] * screenWidth + n[0];
      if (seen[at] || g.pixels[at] == stop) continue;
      // Marked when queued, not when visited, so no pixel enters the region twice.
      seen[at] = 1;
      region.push_back(at);
    }
  }
  for (int at : region) {
    g.pixels[at] = uint8_t(fillColourAt(at % screenWidth, at / screenWidth) & 3);
    seen[at] = 0;
  }
  changed();
}

unsigned imagesize(int x1, int y1, int x2, int y2) {
  unsigned w = unsigned(std::abs(x2 - x1) + 1), h = unsigned(std::abs(y2 - y1) + 1);
  // Both corners count: (0,0) to (9,9) needs 4 + 10 * 10 = 104 bytes.
  return unsigned(sizeof(ImageHeader)) + w * h;
}

void getimage(int x1, int y1, int x2, int y2, void* buffer) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Stored less one, so putimage loops up to and including these values. The buffer must hold at
  // least imagesize bytes for the same corners.
  ImageHeader header{uint16_t(x2 - x1), uint16_t(y2 - y1)};
  auto* bytes = static_cast<uint8_t*>(buffer);
  std::memcpy(bytes, &header, sizeof header);
  uint8_t* out = bytes + sizeof header;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) *out++ = uint8_t(getpixel(x, y));
  }
}

void putimage(int x, int y, const void* buffer, int op) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  ImageHeader header;
  std::memcpy(&header, bytes, sizeof header);
  const uint8_t* in = bytes + sizeof header;
  for (int row = 0; row <= header.height; ++row) {
    for (int col = 0; col <= header.width; ++col) {
      // Read for each pixel, clipped ones too, so that the following pixels stay in step.
      int v = *in++;
      int old = getpixel(x + col, y + row);
      switch (op) {
        // Drawing the same image twice with this operation restores the picture: 2 ^ 3 is 1, and 1
        // ^ 3 is 2 again.
        case 1: v ^= old; break;
        case 2: v |= old; break;
        case 3: v &= old; break;
        case 4: v = ~v & 3; break;
        default: break;
      }
      plot(x + col, y + row, v);
    }
  }
  changed();
}

// One page is all this mode has.
void setactivepage(int /*page*/) {}

void settextstyle(int font, int direction, int size) {
  if (font != DEFAULT_FONT && strokeFontFor(font) == nullptr) {
    // An unregistered font reports the error, yet the direction and size still take effect, on the
    // bitmap font.
    g.result = grFontNotFound;
    font = DEFAULT_FONT;
  }
  g.text.font = font;
  g.text.direction = direction;
  applyFontSize(g.text, size);
}

void setusercharsize(int multx, int divx, int multy, int divy) {
  // Ignored without a result code; the factors stay positive, as restoreDrawingState requires.
  if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) return;
  g.text.multX = multx;
  g.text.divX = divx;
  g.text.multY = multy;
  g.text.divY = divy;
}

void outtextxy(int x, int y, const std::string& text) {
  renderText(x, y, text, g.text, textLine, textPixel);
  changed();
}

int textwidth(const std::string& text) { return renderedTextWidth(text, g.text); }
int textheight(const std::string& /*text*/) { return renderedTextHeight(g.text); }

Rgb paletteColour(int mode, int index) {
  static constexpr Rgb palettes[4][4] = {
      {{0, 0, 0}, {85, 255, 85}, {255, 85, 85}, {255, 255, 85}},
      {{0, 0, 0}, {85, 255, 255}, {255, 85, 255}, {255, 255, 255}},
      {{0, 0, 0}, {0, 170, 0}, {170, 0, 0}, {170, 85, 0}},
      {{0, 0, 0}, {0, 170, 170}, {170, 0, 170}, {170, 170, 170}},
  };
  // Any mode or index gives a colour: modes are held to 0..3 and an index wraps, so 5 reads as 1.
  return palettes[std::clamp(mode, 0, 3)][index & 3];
}

int currentMode() { return g.mode; }

// The live buffer, not a copy: later drawing shows through the reference.
const std::vector<uint8_t>& framebuffer() { return g.pixels; }

uint8_t screenPixel(int x, int y) {
  // Takes absolute coordinates, unlike getpixel, which adds the viewport's origin.
  if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return 0;
  return g.pixels[y * screenWidth + x];
}

uint64_t frameVersion() { return g.version; }
