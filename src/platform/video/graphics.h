// BGI-style graphics on a 320x200 four-colour framebuffer of palette indices.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/video/text.h"

// Driver numbers.
inline constexpr int DETECT = 0;
inline constexpr int CGA = 1;
inline constexpr int MCGA = 2;
inline constexpr int ATT400 = 8;
inline constexpr int VGA = 9;

// Result codes of graphresult.
inline constexpr int grOk = 0;
inline constexpr int grNoInitGraph = -1;
inline constexpr int grNotDetected = -2;
inline constexpr int grFileNotFound = -3;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grNoLoadMem = -5;
inline constexpr int grNoScanMem = -6;
inline constexpr int grNoFloodMem = -7;
inline constexpr int grFontNotFound = -8;
inline constexpr int grNoFontMem = -9;
inline constexpr int grInvalidMode = -10;
inline constexpr int grError = -11;
inline constexpr int grIOerror = -12;
inline constexpr int grInvalidFont = -13;
inline constexpr int grInvalidFontNum = -14;

// Font numbers.
inline constexpr int DEFAULT_FONT = 0;
inline constexpr int TRIPLEX_FONT = 1;
inline constexpr int SMALL_FONT = 2;
inline constexpr int GOTHIC_FONT = 4;

inline constexpr int screenWidth = 320;
inline constexpr int screenHeight = 200;

// A device driver held in the program.
struct BgiDriver {
  const char* name;
  int driverNumber;
};
extern const BgiDriver cgaDriver;

extern const StrokeFont triplexFont;
extern const StrokeFont smallFont;
extern const StrokeFont gothicFont;

int registerbgidriver(const BgiDriver& driver);
int registerbgifont(const StrokeFont& font);

int graphresult();
std::string grapherrormsg(int code);
bool graphicsOpen();

// The graphics mode as initgraph and closegraph (graphics_mode.h) open and close it: a
// driver registered, the result to report, the cleared screen of an opened mode, the
// drawing state it starts with, and its close (true when it was open).
bool bgiDriverRegistered();
void setGraphResult(int code);
void openGraphicsMode(int mode);
void startDrawing(int driver);
bool closeGraphicsMode();

// Test seam: one operation fails as it would on a machine without the hardware or the
// memory. A driver or font of refusedName is not registered; detectgraph reports
// detectedDriver; initgraph fails with initResult.
struct GraphicsFaults {
  std::string refusedName;
  std::optional<int> detectedDriver;
  std::optional<int> initResult;
};
inline GraphicsFaults graphicsFaults;

int getmaxx();
int getmaxy();
void setviewport(int x1, int y1, int x2, int y2, bool clip);
void clearviewport();
void cleardevice();

void setcolor(int colour);
int getcolor();
void setfillstyle(int pattern, int colour);
void bar(int x1, int y1, int x2, int y2);
void rectangle(int x1, int y1, int x2, int y2);
void line(int x1, int y1, int x2, int y2);
void moveto(int x, int y);
void linerel(int dx, int dy);
int getx();
int gety();
void circle(int x, int y, int radius);
void putpixel(int x, int y, int colour);
int getpixel(int x, int y);
void floodfill(int x, int y, int border);

unsigned imagesize(int x1, int y1, int x2, int y2);
void getimage(int x1, int y1, int x2, int y2, void* buffer);
void putimage(int x, int y, const void* buffer, int op);
void setactivepage(int page);

void settextstyle(int font, int direction, int size);
void setusercharsize(int multx, int divx, int multy, int divy);
void outtextxy(int x, int y, const std::string& text);
int textwidth(const std::string& text);
int textheight(const std::string& text);

// What the drawing operations leave behind for the next ones: the colours, the fill, the
// current position, the viewport and the text style.
struct DrawingState {
  int colour, fillPattern, fillColour, cpX, cpY;
  int viewX1, viewY1, viewX2, viewY2;
  bool clip;
  int font, direction, size, multX, divX, multY, divY;
};
DrawingState drawingState();
// Puts a drawing state back; false, changing nothing, for one the operations cannot leave.
bool restoreDrawingState(const DrawingState& state);
// Visits a kept state: visit(value, start, low, high); restoreDrawingState checks it.
template <class Visit>
void visitDrawingState(Visit&& visit, DrawingState& g) {
  for (int* value :
       {&g.colour, &g.fillPattern, &g.fillColour, &g.cpX, &g.cpY, &g.viewX1, &g.viewY1, &g.viewX2,
        &g.viewY2, &g.font, &g.direction, &g.size, &g.multX, &g.divX, &g.multY, &g.divY}) {
    visit(*value, 0, -(1 << 20), 1 << 20);
  }
  visit(g.clip, false, 0, 1);
}

// The palette of the current mode (0..3) as RGB triples, index 0..3.
struct Rgb {
  uint8_t r, g, b;
};
Rgb paletteColour(int mode, int index);
int currentMode();

// Whole-screen access for displays, snapshots and tests: palette indices,
// row by row, absolute screen coordinates (viewport ignored).
const std::vector<uint8_t>& framebuffer();
uint8_t screenPixel(int x, int y);
// Counts every change of the picture; displays compare it to know when to present.
uint64_t frameVersion();

// Writes the framebuffer as a PNG in the palette's colours (of the current
// mode, or of the mode given). False on failure.
bool writeSnapshot(const std::string& path);
bool writeSnapshot(const std::string& path, int paletteMode);
// Reads a snapshot back as palette indices of the mode given, row by row; a colour
// of no index reads as 255. False when the file is not a 320x200 PNG.
bool readSnapshot(const std::string& path, int paletteMode, std::vector<uint8_t>& pixels);
