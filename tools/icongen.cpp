// Draws the program's icon with the game's own card pictures and writes it as
// PNG files with a transparent background.
//
//   icongen <output directory> <size>...
//
// Writes <output directory>/<size>x<size>/cardomat.png for each size. Runs with
// the headless display (CARDOMAT_VIDEO=headless). The icon is a face-down card
// with the ace of hearts on it, in the default palette (C1); sizes below 48 show
// the ace alone, so that its letter and heart still read, and sizes below 32 draw
// that ace pixel for pixel instead of scaling the screen down.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cards/cards.h"
#include "platform/program/graphics_mode.h"
#include "platform/video/graphics.h"
#include "table/card_drawing.h"
#include "table/layout.h"

namespace {

// A screen pixel is this much taller than wide on the 4:3 screen.
constexpr double pixelAspect = 1.2;
// The picture fills this share of the icon's height; the rest is margin.
constexpr double fill = 0.94;

// Where the cards lie on the screen while the icon is drawn.
constexpr int backX = 10, backY = 10;
constexpr int faceX = 22, faceY = 17;  // screen pixels; drawCardFace takes design units

struct Area {
  int x1, y1, x2, y2;  // screen pixels, inclusive
};

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;  // premultiplied by a
};

bool initGraphics() {
  if (registerbgidriver(cgaDriver) < 0 || registerbgifont(smallFont) < 0) return false;
  int driver = DETECT, mode = 1;
  initgraph(driver, mode, "");
  return driver >= 0;
}

// The design y whose screen row is `row`.
int designYOfRow(int row) {
  int y = static_cast<int>(row / yScale);
  while (screenY(y) < row) ++y;
  return y;
}

// A card and a pixel of the black table around it, which keeps a white card apart
// from a light background.
Area withEdge(int x, int y) { return {x - 1, y - 1, x + cardWidth, y + cardHeight}; }

// Draws the icon's cards; returns the rectangles they cover, which are opaque.
std::vector<Area> drawCards(bool withBack) {
  cleardevice();
  std::vector<Area> cards;
  if (withBack) {
    drawCardBack(backX, backY);
    cards.push_back(withEdge(backX, backY));
  }
  const int row = designYOfRow(faceY);
  drawCardFace(2 * faceX, row, 1, hearts, frameColour, suitPictures);
  cards.push_back(withEdge(faceX, screenY(row)));
  return cards;
}

Area boundsOf(const std::vector<Area>& areas) {
  Area b = areas.front();
  for (const Area& a : areas) {
    b = {std::min(b.x1, a.x1), std::min(b.y1, a.y1), std::max(b.x2, a.x2), std::max(b.y2, a.y2)};
  }
  return b;
}

bool covered(const std::vector<Area>& areas, int x, int y) {
  return std::any_of(areas.begin(), areas.end(), [&](const Area& a) {
    return x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2;
  });
}

// How much of the source cell [cell, cell+1) lies in [from, to).
double overlap(double from, double to, int cell) {
  return std::max(0.0, std::min(to, cell + 1.0) - std::max(from, double(cell)));
}

// The icon of size x size pixels: the covered part of the screen, scaled to keep
// the screen's aspect, centred on whole pixels, each icon pixel the average of the
// screen area under it.
std::vector<png_byte> renderIcon(const std::vector<Area>& cards, int size) {
  const Area b = boundsOf(cards);
  const int w = b.x2 - b.x1 + 1, h = b.y2 - b.y1 + 1;
  const double scale = std::min(size * fill / (h * pixelAspect), size * fill / w);
  const double left = std::floor((size - w * scale) / 2);
  const double top = std::floor((size - h * pixelAspect * scale) / 2);
  std::vector<png_byte> rgba(std::size_t(size) * size * 4);
  for (int oy = 0; oy < size; ++oy) {
    const double sy1 = b.y1 + (oy - top) / (pixelAspect * scale);
    const double sy2 = sy1 + 1 / (pixelAspect * scale);
    for (int ox = 0; ox < size; ++ox) {
      const double sx1 = b.x1 + (ox - left) / scale, sx2 = sx1 + 1 / scale;
      Rgba sum;
      for (int y = int(std::floor(sy1)); y < sy2; ++y) {
        for (int x = int(std::floor(sx1)); x < sx2; ++x) {
          if (!covered(cards, x, y)) continue;
          const double weight = overlap(sx1, sx2, x) * overlap(sy1, sy2, y);
          const Rgb c = paletteColour(1, screenPixel(x, y));
          sum.r += weight * c.r;
          sum.g += weight * c.g;
          sum.b += weight * c.b;
          sum.a += weight;
        }
      }
      const double area = (sx2 - sx1) * (sy2 - sy1);
      png_byte* out = &rgba[(std::size_t(oy) * size + ox) * 4];
      if (sum.a > 0) {
        out[0] = png_byte(std::lround(sum.r / sum.a));
        out[1] = png_byte(std::lround(sum.g / sum.a));
        out[2] = png_byte(std::lround(sum.b / sum.a));
      }
      out[3] = png_byte(std::lround(std::min(1.0, sum.a / area) * 255));
    }
  }
  return rgba;
}

// The ace drawn pixel for pixel for the small sizes: a white card of 12 x 16 in
// a black edge, the A of the Small font in its top half and a heart under it.
constexpr int smallCardWidth = 12, smallCardHeight = 16;

Area drawSmallAce() {
  cleardevice();
  const int x = 10, y = 10;
  setfillstyle(1, 3);
  bar(x + 1, y + 1, x + smallCardWidth - 2, y + smallCardHeight - 2);
  setcolor(frameColour);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(x + 3, y, "A");  // ink in rows 2..8, columns 3..7
  static const char* const heart[] = {".#.#.", "#####", ".###.", "..#.."};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 5; ++column) {
      if (heart[row][column] == '#') putpixel(x + 3 + column, y + 10 + row, frameColour);
    }
  }
  return {x, y, x + smallCardWidth - 1, y + smallCardHeight - 1};
}

// The icon of size x size pixels with the area's screen pixels in its middle, one
// for one.
std::vector<png_byte> copyIcon(const Area& area, int size) {
  const int w = area.x2 - area.x1 + 1, h = area.y2 - area.y1 + 1;
  const int left = (size - w) / 2, top = (size - h) / 2;
  std::vector<png_byte> rgba(std::size_t(size) * size * 4);
  for (int oy = 0; oy < h; ++oy) {
    for (int ox = 0; ox < w; ++ox) {
      const Rgb c = paletteColour(1, screenPixel(area.x1 + ox, area.y1 + oy));
      png_byte* out = &rgba[(std::size_t(top + oy) * size + left + ox) * 4];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = 255;
    }
  }
  return rgba;
}

std::vector<png_byte> drawIcon(int size) {
  if (size >= smallCardHeight && size < 32) return copyIcon(drawSmallAce(), size);
  return renderIcon(drawCards(size >= 48), size);
}

bool writePng(const std::string& path, int size, const std::vector<png_byte>& rgba) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = info != nullptr && !setjmp(png_jmpbuf(png));
  if (ok) {
    png_init_io(png, out);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, &rgba[std::size_t(y) * size * 4]);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: icongen <output directory> <size>...\n";
    return 64;
  }
  if (!initGraphics()) {
    std::cerr << "icongen: graphics cannot open (CARDOMAT_VIDEO=headless?)\n";
    return 1;
  }
  buildSuitPictures();
  const std::filesystem::path outDir = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::cerr << "icongen: bad size " << argv[i] << '\n';
      return 64;
    }
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    std::filesystem::create_directories(outDir / name);
    const std::string path = (outDir / name / "cardomat.png").string();
    if (!writePng(path, size, drawIcon(size))) {
      std::cerr << "icongen: cannot write " << path << '\n';
      return 1;
    }
  }
  closegraph();
  return 0;
}
