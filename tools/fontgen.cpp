// Builds the program's stroke fonts from the Hershey outlines (.jhf files).
//
//   fontgen <hershey directory> <output .cpp>
//
// Each font is laid out for size 4, where one pixel is unitsPerPixel font
// units: the capitals get a fixed height and top, and every glyph gets an
// advance of our choosing with its outline fitted into it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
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

struct HersheyPoint {
  int x, y;
};
using Stroke = std::vector<HersheyPoint>;

struct HersheyGlyph {
  int left = 0, right = 0;  // side bearings
  std::vector<Stroke> strokes;
};

struct InkExtent {
  int minX = 0, maxX = 0;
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

int hersheyValue(char c, const std::string& where) {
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
  const char* file;      // .jhf name
  const char* variable;  // C++ name of the font
  const char* name;      // registered name
  const char* number;    // font number constant
  double capTop;         // top of the capitals below the y of the text
  double capHeight;      // capital top to baseline
  int fixedAdvance;      // 0: proportional
  double capAdvance;     // proportional: the mean advance of A..Z
  double capitalTail;    // 0, or how far a capital may reach below the baseline
  const char* capHigh;   // glyphs fitted between capital top and baseline
  const char* lowDots;   // glyphs whose dot sits on the baseline, clear of the stroke above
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
};

struct LaidGlyph {
  double advance = 0;
  std::vector<PixelPoint> points;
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
  glyph.left = std::min(glyph.left, ink.minX - 2);
  glyph.right = std::max(glyph.right, ink.maxX + 2);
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
  double capTop, yScale;
  double tailScale = 0;             // below the baseline, when tails are shortened
  double fitScale = 0, fitTop = 0;  // when the glyph is fitted to capital height
  double operator()(int y) const {
    if (fitScale != 0) return capTop + (y - fitTop) * fitScale;
    double baseline = capTop + (hersheyBaseline - hersheyCapTop) * yScale;
    if (tailScale != 0 && y > hersheyBaseline) return baseline + (y - hersheyBaseline) * tailScale;
    return capTop + (y - hersheyCapTop) * yScale;
  }
};

YMap yMapOf(int code, const HersheyGlyph& glyph, const FontPlan& plan) {
  YMap map{plan.capTop, plan.capHeight / (hersheyBaseline - hersheyCapTop)};
  int top = hersheyBaseline, bottom = hersheyCapTop;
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
constexpr int noDot = -1000;
int dotBottomOf(const Stroke& stroke) {
  int minX = stroke[0].x, maxX = minX, minY = stroke[0].y, maxY = minY;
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
    bool lowDots = std::string(plan.lowDots).find(static_cast<char>(code)) != std::string::npos;
    for (const Stroke& stroke : glyph.strokes) {
      int dotBottom = lowDots ? dotBottomOf(stroke) : noDot;
      for (size_t k = 0; k < stroke.size(); ++k) {
        int y = dotBottom == noDot ? stroke[k].y : dotBottom;
        out.points.push_back({map.offset + stroke[k].x * map.scale, yMap(y), k == 0});
      }
    }
    laid.push_back(out);
  }
  return laid;
}

// ---- Writing ---------------------------------------------------------------

int units(double pixels) { return static_cast<int>(std::lround(pixels * unitsPerPixel)); }

int cellHeight(const std::vector<LaidGlyph>& glyphs) {
  double bottom = 0;
  for (const LaidGlyph& g : glyphs) {
    for (const PixelPoint& p : g.points) bottom = std::max(bottom, p.y);
  }
  return units(std::floor(bottom) + 1);
}

void writeFont(std::ostream& out, const FontPlan& plan, const std::vector<LaidGlyph>& glyphs) {
  std::string base = plan.variable;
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
      out << " {" << units(p.x) << ", " << units(p.y) << ", " << (p.penUp ? "true" : "false")
          << "},";
    }
    out << "\n";
  }
  if (first == 0) out << "    {0, 0, true},\n";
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
      << "    .points = " << base << "Points,\n"
      << "};\n";
}

// Triplex and Gothic capitals: 25 px from 5 px below the text's y, tails cut
// short so that a label at size 1 keeps inside a box of its own height.
// Small capitals: 7 px from 2 px below y; the top lies a shade above 2 so
// that at three-quarter height it rounds up a row and the capitals keep six
// rows. The Small slash keeps to the capitals to fit a row, and the dots of
// "!" and "?" keep a row apart from the stroke above them.
const FontPlan plans[] = {
    {"rowmant.jhf", "triplexFont", "Triplex", "TRIPLEX_FONT", 5, 24, 0, 18, 1.5, "", ""},
    {"rowmans.jhf", "smallFont", "Small", "SMALL_FONT", 1.875, 6, 6, 0, 0, "/", "!?"},
    {"gothgbt.jhf", "gothicFont", "Gothic", "GOTHIC_FONT", 5, 24, 0, 18, 1.5, "", ""},
};

std::string generate(const std::string& hersheyDir) {
  std::ostringstream out;
  out << "// Generated by tools/fontgen.cpp from the Hershey outlines. Do not edit.\n"
      << "#include \"platform/graphics.h\"\n\nnamespace {\n";
  std::vector<std::vector<LaidGlyph>> fonts;
  for (const FontPlan& plan : plans) {
    fonts.push_back(layOut(readJhf(hersheyDir + "/" + plan.file), plan));
    writeFont(out, plan, fonts.back());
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
