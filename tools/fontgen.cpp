// Builds the program's stroke fonts from the Hershey outlines (.jhf files).
//
//   fontgen <hershey directory> <output .cpp>
//
// Each font is laid out for size 4, where one pixel is unitsPerPixel font
// units: the capitals get a fixed height and top, and every glyph gets an
// advance of our choosing with its outline fitted into it. The Small font is
// also fitted to the pixel grids of the sizes the screens draw it at: each
// stroke, its ends, curls and shallow runs put right for so few pixels, is
// traced into a line one pixel thin (see "Fitting to the pixel grid").
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int firstChar = 32;   // the .jhf files hold ASCII 32.. in order
constexpr int glyphCount = 95;  // 32..126
constexpr int unitsPerPixel = 16;

// Hershey coordinates: x right from the glyph's centre, y down; capitals run
// from y -12 (top) to 9 (baseline).
constexpr int hersheyCapTop = -12;
constexpr int hersheyBaseline = 9;
constexpr int hersheyXHeight = -5;
constexpr int hersheyDescender = 16;

struct HersheyPoint {
  double x, y;  // whole units, but for the middle of a doubled line
};
using Stroke = std::vector<HersheyPoint>;

struct HersheyGlyph {
  int left = 0, right = 0;  // side bearings
  std::vector<Stroke> strokes;
};

struct InkExtent {
  double minX = 0, maxX = 0;
  bool empty = true;
};

InkExtent inkExtent(const HersheyGlyph& glyph) {
  InkExtent ink;
  for (const Stroke& stroke : glyph.strokes) {
    for (HersheyPoint p : stroke) {
      ink.minX = ink.empty ? p.x : std::min(ink.minX, p.x);
      ink.maxX = ink.empty ? p.x : std::max(ink.maxX, p.x);
      ink.empty = false;
    }
  }
  return ink;
}

// ---- Reading .jhf ----------------------------------------------------------

double hersheyValue(char c, const std::string& where) {
  if (c < ' ' || c > '~') throw std::runtime_error(where + ": bad coordinate character");
  return c - 'R';
}

// One record: a 5-column number, a 3-column pair count (the bearings count as
// one pair), then the pairs. Long records continue on the following lines.
HersheyGlyph parseRecord(const std::string& pairs, const std::string& where) {
  HersheyGlyph glyph;
  glyph.left = hersheyValue(pairs[0], where);
  glyph.right = hersheyValue(pairs[1], where);
  Stroke stroke;
  for (size_t i = 2; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] == ' ' && pairs[i + 1] == 'R') {
      if (!stroke.empty()) glyph.strokes.push_back(stroke);
      stroke.clear();
      continue;
    }
    stroke.push_back({hersheyValue(pairs[i], where), hersheyValue(pairs[i + 1], where)});
  }
  if (!stroke.empty()) glyph.strokes.push_back(stroke);
  return glyph;
}

int headerField(const std::string& line, size_t from, size_t width, const std::string& where) {
  std::string field = line.substr(from, width);
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(field, &used);
  } catch (const std::exception&) {
    throw std::runtime_error(where + ": bad record header");
  }
  if (field.find_first_not_of(' ', used) != std::string::npos) {
    throw std::runtime_error(where + ": bad record header");
  }
  return value;
}

std::vector<HersheyGlyph> readJhf(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::vector<HersheyGlyph> glyphs;
  std::string line, pairs, where;
  size_t wanted = 0;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (pairs.size() < wanted) {
      pairs += line;
    } else {
      if (line.empty()) continue;
      where = path + ":" + std::to_string(lineNumber);
      if (line.size() < 10) throw std::runtime_error(where + ": short record");
      headerField(line, 0, 5, where);
      int count = headerField(line, 5, 3, where);
      if (count < 1) throw std::runtime_error(where + ": bad pair count");
      wanted = 2 * static_cast<size_t>(count);
      pairs = line.substr(8);
    }
    if (pairs.size() > wanted) throw std::runtime_error(where + ": record longer than its count");
    if (pairs.size() == wanted) glyphs.push_back(parseRecord(pairs, where));
  }
  if (pairs.size() < wanted) throw std::runtime_error(where + ": record cut short");
  if (glyphs.size() < glyphCount) throw std::runtime_error(path + ": fewer than 95 glyphs");
  glyphs.resize(glyphCount);
  return glyphs;
}

// ---- Layout ----------------------------------------------------------------

// How a font is fitted, in pixels at size 4.
struct FontPlan {
  const char* file;          // .jhf name
  const char* variable;      // C++ name of the font
  const char* name;          // registered name
  const char* number;        // font number constant
  double capTop;             // top of the capitals below the y of the text
  double capHeight;          // capital top to baseline
  int fixedAdvance;          // 0: proportional
  double capAdvance;         // proportional: the mean advance of A..Z
  double capitalTail;        // 0, or how far a capital may reach below the baseline
  const char* capHigh;       // glyphs fitted between capital top and baseline
  const char* lowDots;       // glyphs whose dot sits on the baseline, clear of the stroke above
  bool fitted;               // also fitted to the pixel grids of the sizes the screens use
  const char* fittedFrom;    // fitted glyphs taken from these outlines instead
  const char* fittedGlyphs;  // (the Roman's serifs and double-storey "a")
};

// The Small font is set on a fixed pitch, every glyph fitted into its advance
// less one column of space: 6 px, "I" 5, "." and "!" 3 (so that "100 . 0" at
// x 282 stays on the screen and "!!!" keeps clear of a frame after it).
int fixedAdvanceOf(int code, const FontPlan& plan) {
  if (code == 'I') return plan.fixedAdvance - 1;
  if (code == '.' || code == '!') return plan.fixedAdvance / 2;
  return plan.fixedAdvance;
}

// Where the ink of a fixed-pitch glyph starts, when it is placed by hand.
// The one sits left so that a "1" three pixels left of a digit's place
// leaves room for the digit after it ("10" on a card).
bool handPlaced(int code, double& inkLeft) {
  if (code == '1') {
    inkLeft = 0.25;
    return true;
  }
  return false;
}

struct PixelPoint {
  double x, y;
  bool penUp;
  bool corner = false;  // fitting: the outline turns sharply here, or ends
};

struct XMap {
  double scale = 1, offset = 0;  // px = offset + hersheyX * scale
};

XMap fixedPitchMap(int code, const HersheyGlyph& glyph, double scale, int advance) {
  double box = advance - 2;  // ink columns 0..box
  InkExtent ink = inkExtent(glyph);
  XMap map{scale, box / 2};
  if (ink.empty) return map;
  double left = map.offset + ink.minX * scale;
  double right = map.offset + ink.maxX * scale;
  double placed = 0;
  if (handPlaced(code, placed)) {
    map.offset += placed - left;
  } else if (code == 'I') {
    map.offset -= (left + right) / 2 - box / 2;  // with serifs or without, in the middle
  } else if (right - left > box * 0.6) {
    // Wide glyphs fill the box: room for the counters of "a", "e", "s".
    map.scale = box / (ink.maxX - ink.minX);
    map.offset = -ink.minX * map.scale;
  } else if (left < 0) {
    map.offset -= left;
  } else if (right > box) {
    map.offset -= right - box;
  }
  return map;
}

// A glyph whose bearings do not enclose its ink gets bearings of two units.
void mendBearings(HersheyGlyph& glyph) {
  InkExtent ink = inkExtent(glyph);
  if (ink.empty ||
      (glyph.left <= ink.minX && glyph.right >= ink.maxX && glyph.right > glyph.left)) {
    return;
  }
  glyph.left = std::min(glyph.left, static_cast<int>(std::floor(ink.minX)) - 2);
  glyph.right = std::max(glyph.right, static_cast<int>(std::ceil(ink.maxX)) + 2);
}

double meanCapitalWidth(const std::vector<HersheyGlyph>& glyphs) {
  double sum = 0;
  for (int code = 'A'; code <= 'Z'; ++code) {
    const HersheyGlyph& g = glyphs[code - firstChar];
    sum += g.right - g.left;
  }
  return sum / 26;
}

struct YMap {
  double capTop = 0, yScale = 1;
  double tailScale = 0;             // below the baseline, when tails are shortened
  double fitScale = 0, fitTop = 0;  // when the glyph is fitted to capital height
  double operator()(double y) const {
    if (fitScale != 0) return capTop + (y - fitTop) * fitScale;
    double baseline = capTop + (hersheyBaseline - hersheyCapTop) * yScale;
    if (tailScale != 0 && y > hersheyBaseline) return baseline + (y - hersheyBaseline) * tailScale;
    return capTop + (y - hersheyCapTop) * yScale;
  }
};

// A glyph laid out in pixels at size 4, with the maps from its outline.
struct LaidGlyph {
  double advance = 0;
  std::vector<PixelPoint> points;
  XMap across;
  YMap down;
};

YMap yMapOf(int code, const HersheyGlyph& glyph, const FontPlan& plan) {
  YMap map{plan.capTop, plan.capHeight / (hersheyBaseline - hersheyCapTop)};
  double top = hersheyBaseline, bottom = hersheyCapTop;
  for (const Stroke& stroke : glyph.strokes) {
    for (HersheyPoint p : stroke) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  }
  if (std::string(plan.capHigh).find(static_cast<char>(code)) != std::string::npos &&
      bottom > top) {
    map.fitScale = plan.capHeight / (bottom - top);
    map.fitTop = top;
  } else if (plan.capitalTail != 0 && code >= 'A' && code <= 'Z' && bottom > hersheyBaseline) {
    map.tailScale = std::min(map.yScale, plan.capitalTail / (bottom - hersheyBaseline));
  }
  return map;
}

// A dot is a stroke at most two units across; it is flattened onto its
// lowest row.
constexpr double noDot = -1000;
double dotBottomOf(const Stroke& stroke) {
  double minX = stroke[0].x, maxX = minX, minY = stroke[0].y, maxY = minY;
  for (HersheyPoint p : stroke) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return maxX - minX <= 2 && maxY - minY <= 2 ? maxY : noDot;
}

std::vector<LaidGlyph> layOut(std::vector<HersheyGlyph> glyphs, const FontPlan& plan) {
  for (HersheyGlyph& g : glyphs) mendBearings(g);
  double yScale = plan.capHeight / (hersheyBaseline - hersheyCapTop);
  double xScale = plan.fixedAdvance != 0 ? yScale : plan.capAdvance / meanCapitalWidth(glyphs);
  std::vector<LaidGlyph> laid;
  for (int i = 0; i < glyphCount; ++i) {
    int code = firstChar + i;
    const HersheyGlyph& glyph = glyphs[i];
    LaidGlyph out;
    XMap map;
    if (plan.fixedAdvance != 0) {
      int advance = fixedAdvanceOf(code, plan);
      out.advance = advance;
      map = fixedPitchMap(code, glyph, xScale, advance);
    } else {
      out.advance = std::round((glyph.right - glyph.left) * xScale);
      map = {xScale, -glyph.left * xScale};
    }
    YMap yMap = yMapOf(code, glyph, plan);
    out.across = map;
    out.down = yMap;
    bool lowDots = std::string(plan.lowDots).find(static_cast<char>(code)) != std::string::npos;
    for (const Stroke& stroke : glyph.strokes) {
      double dotBottom = lowDots ? dotBottomOf(stroke) : noDot;
      for (size_t k = 0; k < stroke.size(); ++k) {
        double y = dotBottom == noDot ? stroke[k].y : dotBottom;
        out.points.push_back({map.offset + stroke[k].x * map.scale, yMap(y), k == 0});
      }
    }
    laid.push_back(out);
  }
  return laid;
}

// ---- Fitting to the pixel grid ---------------------------------------------

int units(double pixels) { return static_cast<int>(std::lround(pixels * unitsPerPixel)); }

// A scale the screens draw a font at, as setusercharsize takes it.
struct Grid {
  int multX, divX, multY, divY;
};

// The Small font at sizes 4, 5 and 6, and at size 4 three quarters high (the
// high scores).
const Grid fittedGrids[] = {{1, 1, 1, 1}, {4, 3, 4, 3}, {5, 3, 5, 3}, {1, 1, 3, 4}};
constexpr int fittedGridCount = sizeof fittedGrids / sizeof fittedGrids[0];

// n * mult / div rounded half away from zero, as the renderer scales.
int roundedScale(long long n, long long mult, long long div) {
  long long q = n * mult;
  return static_cast<int>(q >= 0 ? (2 * q + div) / (2 * div) : -((-2 * q + div) / (2 * div)));
}

// The pixel of the grid where the renderer would put a coordinate of the layout.
int gridX(double px, const Grid& grid) {
  return roundedScale(units(px), grid.multX, grid.divX * unitsPerPixel);
}
int gridY(double px, const Grid& grid) {
  return roundedScale(units(px), grid.multY, grid.divY * unitsPerPixel);
}

// A piecewise linear map that puts each knot on a whole pixel.
struct Knots {
  std::vector<double> from, to;
  double slope;  // beyond the outer knots
  double operator()(double v) const {
    if (v <= from.front()) return to.front() + (v - from.front()) * slope;
    for (size_t i = 1; i < from.size(); ++i) {
      if (v <= from[i]) {
        return to[i - 1] + (v - from[i - 1]) * (to[i] - to[i - 1]) / (from[i] - from[i - 1]);
      }
    }
    return to.back() + (v - from.back()) * slope;
  }
};

// Rows: capital top, baseline and descender (and the x-height of the lower
// case) land on whole rows, the rows the outlines would round to.
Knots rowKnots(int code, const FontPlan& plan, const Grid& grid) {
  double perUnit = plan.capHeight / (hersheyBaseline - hersheyCapTop);
  Knots knots{{}, {}, static_cast<double>(grid.multY) / grid.divY};
  for (int y : {hersheyCapTop, hersheyXHeight, hersheyBaseline, hersheyDescender}) {
    if (y == hersheyXHeight && (code < 'a' || code > 'z')) continue;
    double px = plan.capTop + (y - hersheyCapTop) * perUnit;
    knots.from.push_back(px);
    knots.to.push_back(gridY(px, grid));
  }
  return knots;
}

// Columns: the glyph's box, from its left edge to the column before its space.
Knots columnKnots(double advance, const Grid& grid) {
  double box = std::max(advance - 2, 1.0);
  return {{0, box},
          {0, static_cast<double>(gridX(box, grid))},
          static_cast<double>(grid.multX) / grid.divX};
}

using Strokes = std::vector<std::vector<PixelPoint>>;

int nearestPixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

Strokes strokesOf(const LaidGlyph& glyph) {
  Strokes strokes;
  for (const PixelPoint& p : glyph.points) {
    if (p.penUp) strokes.emplace_back();
    strokes.back().push_back(p);
  }
  return strokes;
}

double distanceToSegment(const PixelPoint& p, const PixelPoint& a, const PixelPoint& b) {
  double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Whether the end of stroke s meets another part of the glyph: another
// stroke, or its own stroke away from the run of points first..last.
bool meetsGlyph(const Strokes& strokes, size_t s, size_t end, size_t first, size_t last) {
  const PixelPoint& p = strokes[s][end];
  for (size_t t = 0; t < strokes.size(); ++t) {
    const auto& other = strokes[t];
    for (size_t k = 0; k + 1 < other.size(); ++k) {
      bool inRun = t == s && k + 1 >= first && k <= last;  // touches a point of the run
      if (!inRun && distanceToSegment(p, other[k], other[k + 1]) < 0.75) return true;
    }
  }
  return false;
}

double rowSpan(const std::vector<PixelPoint>& stroke) {
  auto [low, high] =
      std::minmax_element(stroke.begin(), stroke.end(), [](auto& a, auto& b) { return a.y < b.y; });
  return high->y - low->y;
}

// The open end of a small bowl (six rows or fewer: "c", "e", "s", and the
// capitals three quarters high) that curls to within a row of
// the bowl's top or bottom is drawn along that row, so the opening keeps its
// rows and the bowl does not read as closed.
constexpr double smallBowlRows = 5.5;
void flattenEnd(Strokes& strokes, size_t s, bool atStart) {
  auto& stroke = strokes[s];
  size_t n = stroke.size();
  auto at = [&](size_t k) -> PixelPoint& { return stroke[atStart ? k : n - 1 - k]; };
  size_t extreme = 1;
  double direction = at(1).y - at(0).y;
  while (extreme + 1 < n && (at(extreme + 1).y - at(extreme).y) * direction > 0) ++extreme;
  if (extreme + 1 >= n || direction == 0 || at(extreme).corner) return;  // a bowl, not a flag
  if (at(0).y > at(extreme).y && at(0).x < at(extreme).x) return;        // the hook of "2", "?"
  double endRow = std::floor(at(0).y + 0.5), extremeRow = std::floor(at(extreme).y + 0.5);
  if (std::abs(endRow - extremeRow) != 1) return;
  size_t first = atStart ? 0 : n - 1 - extreme, last = atStart ? extreme : n - 1;
  if (meetsGlyph(strokes, s, atStart ? 0 : n - 1, first, last)) return;
  for (size_t k = 0; k < extreme; ++k) at(k).y = at(extreme).y;
}

void flattenTerminals(Strokes& strokes) {
  for (size_t s = 0; s < strokes.size(); ++s) {
    const auto& stroke = strokes[s];
    if (stroke.size() < 3 || rowSpan(stroke) > smallBowlRows) continue;
    flattenEnd(strokes, s, true);
    flattenEnd(strokes, s, false);
  }
}

// Where a stroke turns back along an axis, and how far it goes before the
// next turn: a turn less than wiggleRows from the next is a wiggle of the
// outline, drawn flat.
constexpr double wiggleRows = 0.75;
double& along(PixelPoint& p, bool vertical) { return vertical ? p.y : p.x; }

void flattenWiggles(std::vector<PixelPoint>& stroke, bool vertical) {
  std::vector<size_t> turns;
  double direction = 0;
  for (size_t k = 1; k < stroke.size(); ++k) {
    double step = along(stroke[k], vertical) - along(stroke[k - 1], vertical);
    if (step == 0) continue;
    if (direction != 0 && step * direction < 0) turns.push_back(k - 1);
    direction = step;
  }
  for (size_t t = 0; t + 1 < turns.size(); ++t) {
    double a = along(stroke[turns[t]], vertical), b = along(stroke[turns[t + 1]], vertical);
    if (std::abs(a - b) >= wiggleRows) continue;
    for (size_t k = turns[t]; k <= turns[t + 1]; ++k) along(stroke[k], vertical) = (a + b) / 2;
  }
}

// A run of shallow segments (within a third of a step of level, or of
// upright) that stays within half a pixel, or is the top of an arch within
// a pixel ("6"), is drawn level (upright) on the row (column) nearest its
// middle: no kinks where its points would round to neighbouring rows.
void straightenRuns(std::vector<PixelPoint>& stroke, bool level) {
  auto across = [&](const PixelPoint& p) { return level ? p.x : p.y; };
  size_t first = 0;
  while (first + 1 < stroke.size()) {
    size_t last = first;
    while (last + 1 < stroke.size() &&
           std::abs(along(stroke[last + 1], level) - along(stroke[last], level)) <=
               0.35 * std::abs(across(stroke[last + 1]) - across(stroke[last]))) {
      ++last;
    }
    if (last == first) {
      ++first;
      continue;
    }
    double low = along(stroke[first], level), high = low;
    for (size_t k = first; k <= last; ++k) {
      low = std::min(low, along(stroke[k], level));
      high = std::max(high, along(stroke[k], level));
    }
    double length = std::abs(across(stroke[last]) - across(stroke[first]));
    bool arch = low < std::min(along(stroke[first], level), along(stroke[last], level)) ||
                high > std::max(along(stroke[first], level), along(stroke[last], level));
    if (length >= 1.5 && (high - low < 0.5 || (arch && high - low < 1.0))) {
      double middle = std::floor((low + high) / 2 + 0.5);
      for (size_t k = first; k <= last; ++k) along(stroke[k], level) = middle;
    }
    first = last;
  }
}

// Level strokes ("=", "E") more than one and a half rows apart keep a
// blank row between them: the one nearer the middle of a row moves away.
bool level(const std::vector<PixelPoint>& stroke) {
  return stroke.size() > 1 && rowSpan(stroke) < 0.5 &&
         std::abs(stroke.back().x - stroke.front().x) >= 1.5;
}

void keepLevelsApart(Strokes& strokes) {
  for (auto& a : strokes) {
    for (auto& b : strokes) {
      if (&a == &b || !level(a) || !level(b) || a[0].y >= b[0].y) continue;
      double gap = b[0].y - a[0].y;
      int rowA = nearestPixel(a[0].y), rowB = nearestPixel(b[0].y);
      if (gap < 1.5 || rowB - rowA > 1) continue;
      bool moveA = a[0].y - (rowA - 0.5) < (rowB + 0.5) - b[0].y;
      for (PixelPoint& p : moveA ? a : b) p.y = moveA ? rowA - 1 : rowB + 1;
    }
  }
}

// A stroke that curls about its own end within a pixel, three points or
// more (the ball of a Roman "a"), starts where it leaves that pixel.
constexpr double curlRadius = 0.6;
void cutCurls(std::vector<PixelPoint>& stroke) {
  for (int end = 0; end < 2; ++end) {
    size_t last = 0;
    while (last + 1 < stroke.size() && std::hypot(stroke[last + 1].x - stroke[0].x,
                                                  stroke[last + 1].y - stroke[0].y) <= curlRadius) {
      ++last;
    }
    if (last >= 3 && last + 1 < stroke.size())
      stroke.erase(stroke.begin(), stroke.begin() + long(last));
    std::reverse(stroke.begin(), stroke.end());
  }
}

// ---- Tracing strokes into pixels -------------------------------------------

struct Pixel {
  int x, y;
  bool operator==(const Pixel&) const = default;
};

bool diagonal(const Pixel& a, const Pixel& b) {
  return std::abs(a.x - b.x) == 1 && std::abs(a.y - b.y) == 1;
}

// Where the outline turns by more than 50 degrees, or ends.
bool sharpCorner(const std::vector<PixelPoint>& stroke, size_t k) {
  if (k == 0 || k + 1 >= stroke.size()) return true;
  double ax = stroke[k].x - stroke[k - 1].x, ay = stroke[k].y - stroke[k - 1].y;
  double bx = stroke[k + 1].x - stroke[k].x, by = stroke[k + 1].y - stroke[k].y;
  double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  return la > 0 && lb > 0 &&
         (ax * bx + ay * by) / (la * lb) < std::cos(50 * std::numbers::pi / 180);
}

// A pixel of a traced stroke.
struct Traced {
  Pixel at;
  bool kept;       // the pixel of a corner or an end of the outline
  double nearest;  // how near the stroke passes the pixel's centre
};

// The pixels whose centres lie nearest the stroke as it runs.
std::vector<Traced> sampleStroke(const std::vector<PixelPoint>& stroke) {
  std::vector<Traced> chain;
  auto visit = [&](double x, double y, bool keep) {
    Pixel p{nearestPixel(x), nearestPixel(y)};
    double d = std::hypot(x - p.x, y - p.y);
    if (!chain.empty() && chain.back().at == p) {
      chain.back().kept = chain.back().kept || keep;
      chain.back().nearest = std::min(chain.back().nearest, d);
    } else {
      chain.push_back({p, keep, d});
    }
  };
  visit(stroke[0].x, stroke[0].y, true);
  for (size_t k = 0; k + 1 < stroke.size(); ++k) {
    const PixelPoint &a = stroke[k], &b = stroke[k + 1];
    int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 0.02)));
    for (int i = 1; i <= steps; ++i) {
      double t = static_cast<double>(i) / steps;
      visit(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
            i == steps && (b.corner || k + 2 == stroke.size()));
    }
  }
  return chain;
}

// The stroke's pixels without the corner pixels of its staircases, the
// farthest from the stroke first: a line one pixel thin, with the pixels of
// the outline's corners and ends kept.
std::vector<Pixel> traceStroke(const std::vector<PixelPoint>& stroke) {
  std::vector<Traced> chain = sampleStroke(stroke);
  for (;;) {
    auto worst = chain.end();
    for (auto p = chain.begin() + 1; p + 1 < chain.end(); ++p) {
      bool staircase = !p->kept && diagonal((p - 1)->at, (p + 1)->at);
      if (staircase && (worst == chain.end() || p->nearest > worst->nearest)) worst = p;
    }
    if (worst == chain.end()) break;
    chain.erase(worst);
  }
  std::vector<Pixel> pixels;
  for (const Traced& t : chain) pixels.push_back(t.at);
  return pixels;
}

// The chain as strokes for the renderer: a point where its direction changes.
void appendChain(const std::vector<Pixel>& chain, std::vector<PixelPoint>& points) {
  points.push_back({double(chain[0].x), double(chain[0].y), true});
  if (chain.size() == 1) points.push_back({double(chain[0].x), double(chain[0].y), false});
  for (size_t i = 1; i < chain.size(); ++i) {
    bool turns = i + 1 == chain.size() ||
                 chain[i + 1].x - chain[i].x != chain[i].x - chain[i - 1].x ||
                 chain[i + 1].y - chain[i].y != chain[i].y - chain[i - 1].y;
    if (turns) points.push_back({double(chain[i].x), double(chain[i].y), false});
  }
}

// A dot (a stroke no more than two units of the outlines across) is one
// pixel, at its middle, so that it keeps a blank row above the stem under it.
void shrinkDot(std::vector<PixelPoint>& stroke) {
  auto [left, right] =
      std::minmax_element(stroke.begin(), stroke.end(), [](auto& a, auto& b) { return a.x < b.x; });
  auto [top, bottom] =
      std::minmax_element(stroke.begin(), stroke.end(), [](auto& a, auto& b) { return a.y < b.y; });
  if (right->x - left->x > 0.6 || bottom->y - top->y > 0.6) return;  // pixels at size 4
  PixelPoint middle{(left->x + right->x) / 2, (top->y + bottom->y) / 2, true, true};
  stroke = {middle};
}

// Hints: a coordinate of a glyph's outline that lands on a column or row of
// its own at one grid, where the rules alone leave two glyphs a reader could
// confuse too much alike.
struct FitHint {
  char glyph;
  int grid;        // index in fittedGrids
  int stroke;      // the glyph's stroke it moves, or -1 for all
  bool column;     // an x of the outline, else a y
  double outline;  // units of the outline
  int pixel;       // the column or row of the grid
};
const FitHint fitHints[] = {
    // The bowl of D turns at 45 degrees from the middle of its top, not in
    // the short corner of O.
    {'D', 0, -1, true, 3, 2},
    {'D', 3, -1, true, 3, 2},
    // The tail of Q reaches out of its bowl by more than a pixel.
    {'Q', 0, 1, false, 11, 10},
    {'Q', 0, 1, false, 5, 6},
    {'Q', 3, 1, false, 5, 3},
    {'Q', 3, 1, false, 11, 7},
    // The bowl of P comes down a row lower than the bowl of R.
    {'P', 0, 1, false, -1, 6},
    // The shoulder of h sits a row below the x-height, clear of the top of n.
    {'h', 0, 1, false, hersheyXHeight, 5},
    {'h', 1, 1, false, hersheyXHeight, 6},
    {'h', 2, 1, false, hersheyXHeight, 7},
    {'h', 3, 1, false, hersheyXHeight, 4},
    // Three quarters high: the loop of 6 starts a row below the waist of 8,
    // and the bowl of 5 a row below the middle of S.
    {'6', 3, 0, false, -4, 4},
    {'5', 3, 0, false, -3, 4},
    {'5', 3, 0, false, -5, 4},
};

// A knot where the map already has one moves it.
void addKnot(Knots& knots, double from, double to) {
  auto at = std::lower_bound(knots.from.begin(), knots.from.end(), from);
  if (at != knots.from.end() && std::abs(*at - from) < 1e-9) {
    knots.to[static_cast<size_t>(at - knots.from.begin())] = to;
    return;
  }
  knots.to.insert(knots.to.begin() + (at - knots.from.begin()), to);
  knots.from.insert(at, from);
}

void applyHints(int code, int grid, int stroke, const LaidGlyph& glyph, Knots& columns,
                Knots& rows) {
  for (const FitHint& hint : fitHints) {
    if (hint.glyph != code || hint.grid != grid || (hint.stroke >= 0 && hint.stroke != stroke)) {
      continue;
    }
    if (hint.column) {
      addKnot(columns, glyph.across.offset + hint.outline * glyph.across.scale, hint.pixel);
    } else {
      addKnot(rows, glyph.down(hint.outline), hint.pixel);
    }
  }
}

LaidGlyph fitToGrid(int code, const LaidGlyph& glyph, const FontPlan& plan, int gridIndex) {
  const Grid& grid = fittedGrids[gridIndex];
  Strokes strokes = strokesOf(glyph);
  for (size_t s = 0; s < strokes.size(); ++s) {
    auto& stroke = strokes[s];
    Knots rows = rowKnots(code, plan, grid), columns = columnKnots(glyph.advance, grid);
    applyHints(code, gridIndex, static_cast<int>(s), glyph, columns, rows);
    shrinkDot(stroke);
    for (size_t k = 0; k < stroke.size(); ++k) stroke[k].corner = sharpCorner(stroke, k);
    for (PixelPoint& p : stroke) p = {columns(p.x), rows(p.y), p.penUp, p.corner};
  }
  keepLevelsApart(strokes);
  for (auto& stroke : strokes) {
    cutCurls(stroke);
    flattenWiggles(stroke, true);
    flattenWiggles(stroke, false);
    straightenRuns(stroke, true);
    straightenRuns(stroke, false);
  }
  flattenTerminals(strokes);
  LaidGlyph fitted;
  fitted.advance = glyph.advance;
  for (const auto& stroke : strokes) appendChain(traceStroke(stroke), fitted.points);
  return fitted;
}

// ---- Writing ---------------------------------------------------------------

int cellHeight(const std::vector<LaidGlyph>& glyphs) {
  double bottom = 0;
  for (const LaidGlyph& g : glyphs) {
    for (const PixelPoint& p : g.points) bottom = std::max(bottom, p.y);
  }
  return units(std::floor(bottom) + 1);
}

// The glyph and point arrays; a point is pointUnits a pixel.
void writeGlyphs(std::ostream& out, const std::string& base, const std::vector<LaidGlyph>& glyphs,
                 int pointUnits) {
  out << "\nconstexpr StrokeGlyph " << base << "Glyphs[] = {\n";
  int first = 0;
  for (int i = 0; i < glyphCount; ++i) {
    int count = static_cast<int>(glyphs[i].points.size());
    out << "    {" << units(glyphs[i].advance) << ", " << first << ", " << count << "},  // ";
    char c = static_cast<char>(firstChar + i);
    out << "'" << (c == '\\' || c == '\'' ? "\\" : "") << c << "'\n";
    first += count;
  }
  out << "};\n\nconstexpr StrokePoint " << base << "Points[] = {\n";
  for (const LaidGlyph& g : glyphs) {
    out << "   ";
    for (const PixelPoint& p : g.points) {
      out << " {" << std::lround(p.x * pointUnits) << ", " << std::lround(p.y * pointUnits) << ", "
          << (p.penUp ? "true" : "false") << "},";
    }
    out << "\n";
  }
  if (first == 0) out << "    {0, 0, true},\n";
  out << "};\n";
}

std::string strikeName(const FontPlan& plan, int i) {
  return std::string(plan.variable) + "Strike" + std::to_string(i);
}

void writeStrikes(std::ostream& out, const FontPlan& plan, const std::vector<LaidGlyph>& glyphs) {
  for (int i = 0; i < fittedGridCount; ++i) {
    std::vector<LaidGlyph> fitted;
    for (int k = 0; k < glyphCount; ++k) {
      fitted.push_back(fitToGrid(firstChar + k, glyphs[k], plan, i));
    }
    writeGlyphs(out, strikeName(plan, i), fitted, 1);
  }
  out << "\nconstexpr FittedStrike " << plan.variable << "Strikes[] = {\n";
  for (int i = 0; i < fittedGridCount; ++i) {
    const Grid& g = fittedGrids[i];
    out << "    {" << g.multX << ", " << g.divX << ", " << g.multY << ", " << g.divY << ", "
        << strikeName(plan, i) << "Glyphs, " << strikeName(plan, i) << "Points},\n";
  }
  out << "};\n";
}

void writeFontObject(std::ostream& out, const FontPlan& plan,
                     const std::vector<LaidGlyph>& glyphs) {
  std::string base = plan.variable;
  out << "\nconst StrokeFont " << base << " = {\n"
      << "    .name = \"" << plan.name << "\",\n"
      << "    .fontNumber = " << plan.number << ",\n"
      << "    .unitsPerPixel = " << unitsPerPixel << ",\n"
      << "    .height = " << cellHeight(glyphs) << ",\n"
      << "    .firstChar = " << firstChar << ",\n"
      << "    .glyphCount = " << glyphCount << ",\n"
      << "    .glyphs = " << base << "Glyphs,\n"
      << "    .points = " << base << "Points,\n";
  if (plan.fitted) {
    out << "    .strikeCount = " << fittedGridCount << ",\n"
        << "    .strikes = " << base << "Strikes,\n";
  }
  out << "};\n";
}

// Triplex and Gothic capitals: 25 px from 5 px below the text's y, tails cut
// short so that a label at size 1 keeps inside a box of its own height.
// Small capitals: 7 px from 2 px below y; the top lies a shade above 2 so
// that at three-quarter height it rounds up a row and the capitals keep six
// rows. The Small slash keeps to the capitals to fit a row, and the dots of
// "!" and "?" keep a row apart from the stroke above them.
const FontPlan plans[] = {
    {"rowmant.jhf", "triplexFont", "Triplex", "TRIPLEX_FONT", 5, 24, 0, 18, 1.5, "", "", false, "",
     ""},
    {"rowmans.jhf", "smallFont", "Small", "SMALL_FONT", 1.875, 6, 6, 0, 0, "/", "!?", true,
     "timesr.jhf", "Iai1"},
    {"gothgbt.jhf", "gothicFont", "Gothic", "GOTHIC_FONT", 5, 24, 0, 18, 1.5, "", "", false, "",
     ""},
};

// Whether every point of a stroke lies within a unit of the other: the
// second line of a Roman stem or bowl, which the fitted sizes draw as one.
bool doubles(const Stroke& stroke, const Stroke& other) {
  for (HersheyPoint p : stroke) {
    bool close = false;
    for (size_t k = 0; k + 1 < other.size() && !close; ++k) {
      PixelPoint a{other[k].x, other[k].y, false}, b{other[k + 1].x, other[k + 1].y, false};
      close = distanceToSegment({p.x, p.y, false}, a, b) <= 1.0;
    }
    if (!close) return false;
  }
  return true;
}

// A doubled line is drawn once: a twin of as many points becomes the line
// between the two, any other double is left out.
HersheyGlyph singleLined(const HersheyGlyph& glyph) {
  HersheyGlyph single{glyph.left, glyph.right, {}};
  for (const Stroke& stroke : glyph.strokes) {
    auto twin = std::find_if(single.strokes.begin(), single.strokes.end(),
                             [&](const Stroke& kept) { return doubles(stroke, kept); });
    if (twin == single.strokes.end()) {
      single.strokes.push_back(stroke);
    } else if (twin->size() == stroke.size()) {
      for (size_t k = 0; k < stroke.size(); ++k) {
        (*twin)[k] = {((*twin)[k].x + stroke[k].x) / 2, ((*twin)[k].y + stroke[k].y) / 2};
      }
    }
  }
  return single;
}

// The outlines the fitted sizes start from: the font's own, with the
// glyphs the plan names taken from its other outlines, their lines single.
std::vector<HersheyGlyph> fittedOutlines(const std::string& hersheyDir, const FontPlan& plan,
                                         std::vector<HersheyGlyph> glyphs) {
  std::string taken = plan.fittedGlyphs;
  if (taken.empty()) return glyphs;
  std::vector<HersheyGlyph> other = readJhf(hersheyDir + "/" + plan.fittedFrom);
  for (char c : taken) glyphs[c - firstChar] = singleLined(other[c - firstChar]);
  return glyphs;
}

std::string generate(const std::string& hersheyDir) {
  std::ostringstream out;
  out << "// Generated by tools/fontgen.cpp from the Hershey outlines. Do not edit.\n"
      << "#include \"platform/graphics.h\"\n\nnamespace {\n";
  std::vector<std::vector<LaidGlyph>> fonts;
  for (const FontPlan& plan : plans) {
    std::vector<HersheyGlyph> outlines = readJhf(hersheyDir + "/" + plan.file);
    fonts.push_back(layOut(outlines, plan));
    writeGlyphs(out, plan.variable, fonts.back(), unitsPerPixel);
    if (plan.fitted) {
      writeStrikes(out, plan, layOut(fittedOutlines(hersheyDir, plan, outlines), plan));
    }
  }
  out << "\n}  // namespace\n";
  for (size_t i = 0; i < fonts.size(); ++i) writeFontObject(out, plans[i], fonts[i]);
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fontgen <hershey directory> <output.cpp>\n";
    return 2;
  }
  try {
    std::string text = generate(argv[1]);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw std::runtime_error(std::string(argv[2]) + ": cannot write");
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << e.what() << "\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
