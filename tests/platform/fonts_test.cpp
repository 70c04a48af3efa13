/*
 * Draws texts on a headless screen and measures where their ink lands, to hold font sizes, glyph
 * shapes and screen layouts to fixed pixel positions. Most checks clear the screen, set a style,
 * draw, and reduce the framebuffer to the bounding box of its non-zero pixels. Layout checks also
 * run the renderer with recording callbacks, which see ink that the screen would clip away. Those
 * callbacks report through variables at namespace scope that must be reset before each run. The
 * last tests inspect the glyph tables directly and run the font generator as a separate program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bitmapfont.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "support/headless.h"
#include "support/temp_dir.h"

namespace {

// Both corners are inclusive, because inside() compares with >= and <=. A right edge of 238
// therefore allows ink in column 238 itself.
struct Rect {
  int x1, y1, x2, y2;
};

// Bounding box of the ink on the screen.
struct Ink {
  // While this is set, the zero corners carry no meaning. The first add() has to overwrite them,
  // since taking the minimum with 0 would stretch the box to the top left corner of the screen.
  bool empty = true;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  void add(int x, int y) {
    if (empty) {
      x1 = x2 = x;
      y1 = y2 = y;
      empty = false;
      return;
    }
    x1 = std::min(x1, x);
    x2 = std::max(x2, x);
    y1 = std::min(y1, y);
    y2 = std::max(y2, y);
  }
};

using Picture = std::vector<uint8_t>;

// Any non-zero pixel counts as ink, whatever its colour. With a second picture given, pixels inked
// there are skipped, so only additions to it are measured. A pixel that both pictures ink is left
// out as well.
Ink inkOf(const Picture& picture, const Picture* without = nullptr) {
  Ink ink;
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      size_t i = static_cast<size_t>(y * screenWidth + x);
      if (picture[i] != 0 && (without == nullptr || (*without)[i] == 0)) ink.add(x, y);
    }
  }
  return ink;
}

// The picture is returned by value, so it outlasts the next cleardevice() and two drawings can be
// compared. The text style stays set afterwards, and later textwidth() or textheight() calls in
// the tests measure with it.
Picture drawn(int font, int size, int x, int y, const std::string& text) {
  cleardevice();
  settextstyle(font, 0, size);
  setcolor(15);
  outtextxy(x, y, text);
  return framebuffer();
}

Ink inkOfText(int font, int size, int x, int y, const std::string& text) {
  return inkOf(drawn(font, size, x, y, text));
}

// The ink of text[index] as it lands inside the text: what that letter adds
// to the text before it.
Ink inkOfLetterIn(int font, int size, int x, int y, const std::string& text, size_t index) {
  // For index 0 the first prefix is empty and its picture blank, so the letter's whole ink is
  // returned. Both prefixes start at the same x and y, which makes their common letters cancel
  // out.
  Picture before = drawn(font, size, x, y, text.substr(0, index));
  Picture with = drawn(font, size, x, y, text.substr(0, index + 1));
  return inkOf(with, &before);
}

bool inside(const Ink& ink, const Rect& r) {
  // Empty ink counts as outside. A text that draws nothing thus fails its placement check instead
  // of passing on its zero corners.
  return !ink.empty && ink.x1 >= r.x1 && ink.x2 <= r.x2 && ink.y1 >= r.y1 && ink.y2 <= r.y2;
}

std::string describe(const Ink& ink) {
  if (ink.empty) return "no ink";
  return "ink (" + std::to_string(ink.x1) + "," + std::to_string(ink.y1) + ")-(" +
         std::to_string(ink.x2) + "," + std::to_string(ink.y2) + ")";
}

// Ink may come no nearer than one pixel to a frame: the frame's inside less a margin.
Rect clearOfFrame(int x1, int y1, int x2, int y2) { return {x1 + 2, y1 + 2, x2 - 2, y2 - 2}; }

class Fonts : public ::testing::Test {
 protected:
  // Runs before each TEST_F. The plain TEST cases further down go without a screen, as they read
  // glyph tables, call the renderer with their own callbacks or start the generator.
  void SetUp() override { openHeadlessGraphics(); }
};

// A hot letter is drawn separately over the full text, so its x must equal the text's x plus the
// advances before it. For "DECK" in the first case 21 characters come before: 20 of 6 px and one
// "I" of 5 px make 125, and 4 + 125 = 129.
TEST_F(Fonts, HotLetterLandsOnTheLetterItMarks) {
  struct Case {
    int size, x, y;
    std::string text;
    std::string markedAt;  // the marked letter is the first of this
    int hotX;
  };
  const Case cases[] = {
      {4, 4, 182, "PICK A CARD FROM THE DECK OR DISCARD PILE", "DECK", 129},
      {4, 4, 182, "PICK A CARD FROM THE DECK OR DISCARD PILE", "PILE", 224},
      {4, 1, 182, "DISCARD FROM HAND, DRAWN CARD, OR UNDO CARD DRAWN", "DRAWN", 114},
      {4, 1, 182, "DISCARD FROM HAND, DRAWN CARD, OR UNDO CARD DRAWN", "UNDO", 204},
      {4, 1, 182, "DISCARD FROM HAND, OR DRAWN CARD", "DRAWN", 132},
      {6, 10, 179, "SORT BY:", "RT", 30},
  };
  for (const Case& c : cases) {
    // find() returns the first match, which matters for "DRAWN" in the text that contains it
    // twice. Index 19 is used, giving 1 + 18 * 6 + 5 = 114.
    size_t index = c.text.find(c.markedAt);
    ASSERT_NE(index, std::string::npos);
    Ink inText = inkOfLetterIn(SMALL_FONT, c.size, c.x, c.y, c.text, index);
    Ink hot = inkOfText(SMALL_FONT, c.size, c.hotX, c.y, c.text.substr(index, 1));
    SCOPED_TRACE(c.text + " / " + c.markedAt + ": in text " + describe(inText) + ", hot " +
                 describe(hot));
    // Two empty boxes have equal zero corners and would pass all four comparisons below, so both
    // letters must have drawn something.
    ASSERT_FALSE(inText.empty || hot.empty);
    // One pixel of slack is allowed across. Down there is none, because both letters are drawn
    // with the same y and size.
    EXPECT_LE(std::abs(inText.x1 - hot.x1), 1);
    EXPECT_LE(std::abs(inText.x2 - hot.x2), 1);
    EXPECT_EQ(inText.y1, hot.y1);
    EXPECT_EQ(inText.y2, hot.y2);
  }
}

TEST_F(Fonts, SmallCapitalsHaveTheirPitchHeightAndTop) {
  // The ink checks below use absolute screen positions, so the viewport has to start at the
  // screen's origin.
  setviewport(0, 0, getmaxx(), getmaxy(), true);
  settextstyle(SMALL_FONT, 0, 4);
  for (char c : std::string("ABCDEFGHIJKLMNOPRSTUVWXYZ")) {  // all but Q and its tail
    std::string letter(1, c);
    SCOPED_TRACE(letter);
    // The first pass measures with the style set above the loop. Later passes use the one that
    // inkOfText() leaves behind, which has the same font and size.
    EXPECT_EQ(textwidth(letter), c == 'I' ? 5 : 6);
    Ink ink = inkOfText(SMALL_FONT, 4, 100, 50, letter);
    EXPECT_EQ(ink.y1, 52);                           // 2 px below y
    EXPECT_EQ(ink.y2, 58);                           // 7 px tall
    // With an advance of 6 the ink may use columns 100 to 104. Column 105 stays blank, so the next
    // letter cannot touch this one.
    EXPECT_GE(ink.x1, 100);                          // inside its advance,
    EXPECT_LE(ink.x2, 100 + textwidth(letter) - 2);  // a free column after it
  }
  settextstyle(SMALL_FONT, 0, 4);
  EXPECT_EQ(textwidth(" "), 6);
  EXPECT_EQ(textwidth(","), 6);
  EXPECT_EQ(textwidth("."), 3);
  EXPECT_EQ(textwidth("!"), 3);
}

TEST_F(Fonts, TriplexCapitalsHaveTheirPitchHeightAndTop) {
  settextstyle(TRIPLEX_FONT, 0, 4);
  double total = 0;
  for (char c = 'A'; c <= 'Z'; ++c) total += textwidth(std::string(1, c));
  // The mean advance must lie between 17 and 19 px, which puts the total for the 26 capitals
  // between 442 and 494. Single letters may differ more.
  EXPECT_NEAR(total / 26, 18, 1);
  // A, C, G, J, O, Q, S and Y are left out, so the exact top and bottom rows are required of the
  // other 18 capitals only.
  for (char c : std::string("BDEFHIKLMNPRTUVWXZ")) {
    SCOPED_TRACE(std::string(1, c));
    Ink ink = inkOfText(TRIPLEX_FONT, 4, 100, 50, std::string(1, c));
    EXPECT_EQ(ink.y1, 55);  // 5 px below y
    EXPECT_EQ(ink.y2, 79);  // 25 px tall
  }
}

TEST_F(Fonts, SizesScaleTheStrokeFonts) {
  // An "M" advances 6 px at size 4; each character by its own rounded width.
  const int widths[10] = {40, 40, 50, 60, 80, 100, 120, 150, 180, 240};
  for (int size = 1; size <= 10; ++size) {
    settextstyle(SMALL_FONT, 0, size);
    // Ten equal letters multiply a rounding error by ten. If the "M" came out one pixel too wide,
    // the result would be off by 10, not by 1.
    EXPECT_EQ(textwidth("MMMMMMMMMM"), widths[size - 1]) << "size " << size;
  }
  settextstyle(SMALL_FONT, 0, 4);
  int height4 = textheight("M");
  settextstyle(SMALL_FONT, 0, 8);
  // Size 8 is two and a half times size 4, and adding 1 before halving rounds a half up. A height
  // of 9 would give (45 + 1) / 2 = 23.
  EXPECT_EQ(textheight("M"), (height4 * 5 + 1) / 2);
  // Sizes beyond the table are held at its ends.
  settextstyle(SMALL_FONT, 0, 0);
  EXPECT_EQ(textwidth("MMMMMMMMMM"), 40);
  settextstyle(SMALL_FONT, 0, 11);
  EXPECT_EQ(textwidth("MMMMMMMMMM"), 240);
}

TEST_F(Fonts, UserCharSizeScalesAcrossAndDownApart) {
  // The reference is measured at the size's own factors first. This call also leaves a style
  // behind, so the style is set again before the custom factors go in.
  Ink normal = inkOfText(SMALL_FONT, 4, 10, 20, "HIGH");
  settextstyle(SMALL_FONT, 0, 4);
  int normalWidth = textwidth("HIGH");
  int normalHeight = textheight("H");
  cleardevice();
  settextstyle(SMALL_FONT, 0, 4);
  // This has to follow settextstyle(), which puts the size's own factors back, as the end of this
  // test confirms. The factors are 1/1 across and 3/4 down.
  setusercharsize(1, 1, 3, 4);
  EXPECT_EQ(textwidth("HIGH"), normalWidth);
  // Adding 2 before dividing by 4 rounds to the nearest pixel, with halves going up. A height of
  // 10 would give 32 / 4 = 8.
  EXPECT_EQ(textheight("H"), (normalHeight * 3 + 2) / 4);
  outtextxy(10, 20, "HIGH");
  Ink small = inkOf(framebuffer());
  EXPECT_EQ(small.x1, normal.x1);
  EXPECT_EQ(small.x2, normal.x2);
  // The corners are inclusive, so a row count needs the extra 1. Capitals 7 rows tall scale to
  // 5.25, and the tolerance below then accepts 5 or 6 rows.
  int normalRows = normal.y2 - normal.y1 + 1, smallRows = small.y2 - small.y1 + 1;
  EXPECT_NEAR(smallRows, normalRows * 0.75, 1) << describe(normal) << " / " << describe(small);
  EXPECT_LT(smallRows, normalRows);
  // A new text style brings the size's own factors back.
  settextstyle(SMALL_FONT, 0, 4);
  EXPECT_EQ(textheight("H"), normalHeight);
}

TEST_F(Fonts, MainMenuLabelsSitCentredInTheirBoxes) {
  struct Case {
    const char* label;
    int x, y;
    Rect frame;  // the inner frame
  };
  const Case cases[] = {
      {"BEGIN GAME", 106, 80, {80, 80, 240, 100}},
      {"OPTIONS", 124, 105, {115, 105, 205, 125}},
      {"HIGH SCORES", 102, 130, {96, 130, 224, 150}},
      {"STATISTICS", 114, 154, {108, 154, 212, 174}},
      {"QUIT", 140, 178, {132, 178, 188, 198}},
  };
  for (const Case& c : cases) {
    Ink ink = inkOfText(TRIPLEX_FONT, 1, c.x, c.y, c.label);
    const Rect& f = c.frame;
    SCOPED_TRACE(std::string(c.label) + ": " + describe(ink));
    // For "BEGIN GAME" the frame (80,80)-(240,100) shrinks to (82,82)-(238,98), and the ink must
    // lie within that.
    EXPECT_TRUE(inside(ink, clearOfFrame(f.x1, f.y1, f.x2, f.y2)));
    // Comparing the sums of opposite edges avoids halving, which would lose half pixels, and
    // doubles the tolerance. For "BEGIN GAME" the frame's sum is 320, so the ink's sum may run
    // from 314 to 326.
    EXPECT_LE(std::abs((ink.x1 + ink.x2) - (f.x1 + f.x2)), 6);  // centre within 3 px
    EXPECT_LE(std::abs((ink.y1 + ink.y2) - (f.y1 + f.y2)), 4);  // centre within 2 px
  }
}

// Where texts of the screens must stay: inside a box or a row, clear of its frame.
struct Placement {
  int font, size;
  int x, y;
  std::string text;
  Rect allowed;  // inclusive bounds for the ink
};

// Where the ink of a text lands before any clipping: the renderer's own
// lines and pixels, recorded.
Ink recorded;
// The callbacks receive coordinates and nothing else, so they leave their result in the shared
// variable. The two ends are enough for a bounding box, as a straight line never leaves the box
// its ends span.
void recordLine(int x1, int y1, int x2, int y2) {
  recorded.add(x1, y1);
  recorded.add(x2, y2);
}
void recordPixel(int x, int y) { recorded.add(x, y); }

Ink unclippedInkOf(const Placement& p, bool threeQuarterHeight) {
  TextStyle style;
  style.font = p.font;
  // Fills in the factors for the size first. The three-quarter factors then replace them, matching
  // setusercharsize(1, 1, 3, 4) on the screen path.
  applyFontSize(style, p.size);
  if (threeQuarterHeight) {
    style.multX = style.divX = 1;
    style.multY = 3;
    style.divY = 4;
  }
  // Without this reset the box would still hold the ink of the text measured before.
  recorded = Ink{};
  renderText(p.x, p.y, p.text, style, recordLine, recordPixel);
  return recorded;
}

// Measures each text twice, with the same font, size and factors. The screen shows what was really
// drawn, but clipping hides whatever runs off its edge. The recorded lines and pixels keep those
// parts, so a text that overshoots column 319 fails although its visible ink looks fine.
void expectPlacements(const std::vector<Placement>& placements, bool threeQuarterHeight = false) {
  for (const Placement& p : placements) {
    cleardevice();
    settextstyle(p.font, 0, p.size);
    // The order matters, since settextstyle() would undo these factors.
    if (threeQuarterHeight) setusercharsize(1, 1, 3, 4);
    setcolor(15);
    outtextxy(p.x, p.y, p.text);
    Ink ink = inkOf(framebuffer());
    Ink unclipped = unclippedInkOf(p, threeQuarterHeight);
    EXPECT_TRUE(inside(ink, p.allowed) && inside(unclipped, p.allowed))
        << '"' << p.text << "\" at (" << p.x << "," << p.y << "): " << describe(ink)
        << ", unclipped " << describe(unclipped);
  }
}

TEST_F(Fonts, TitleScreenTextsStayClearOfTheBars) {
  // The title is drawn four times, each copy one pixel further left and down. The first three may
  // use the rows from 0 on, while the last, at y = 3, must start at row 6 or lower.
  const Rect belowTopBar = {0, 6, 319, 43}, betweenBars = {0, 48, 319, 71};
  expectPlacements({
      {TRIPLEX_FONT, 5, 8, 0, "CARDOMAT CGA", {0, 0, 319, 43}},
      {TRIPLEX_FONT, 5, 7, 1, "CARDOMAT CGA", {0, 0, 319, 43}},
      {TRIPLEX_FONT, 5, 6, 2, "CARDOMAT CGA", {0, 0, 319, 43}},
      {TRIPLEX_FONT, 5, 5, 3, "CARDOMAT CGA", belowTopBar},
      {SMALL_FONT, 4, 6, 55, "Ver: 1.2", betweenBars},
      {SMALL_FONT, 5, 107, 54, "by Abcdefghijklmnopqrstuvw", betweenBars},
  });
}

// The longest entries are used where a value can vary. Eight "M" at size 6 take 80 px, so the name
// that starts at 142 puts its trailing "_" at 222, and the ink may reach 240. Labels get a plain
// rectangle that stops short of the next box, such as 133 for "NAME:" before the box at 135.
TEST_F(Fonts, OptionsMenuTextsStayInTheirBoxesAndRows) {
  // Labels end before their value box, values keep inside it.
  expectPlacements({
      {TRIPLEX_FONT, 4, 45, 1, "OPTIONS MENU", {45, 0, 269, 32}},
      {SMALL_FONT, 6, 112, 42, "MAIN MENU", clearOfFrame(75, 41, 242, 59)},
      {SMALL_FONT, 6, 75, 65, "NAME:", {75, 64, 133, 82}},
      {SMALL_FONT, 6, 142, 65, "MMMMMMMM_", clearOfFrame(135, 63, 242, 83)},
      {SMALL_FONT, 6, 10, 86, "GIN VALUE:", {10, 86, 113, 104}},
      {SMALL_FONT, 6, 118, 88, " 25", clearOfFrame(115, 87, 150, 105)},
      {SMALL_FONT, 6, 175, 88, "UNDERCUT:", {175, 88, 278, 104}},
      {SMALL_FONT, 6, 281, 88, " 25", clearOfFrame(280, 87, 315, 105)},
      {SMALL_FONT, 6, 10, 111, "SCORELIMIT", {10, 111, 103, 127}},  // the sign starts at 105
      {SMALL_FONT, 6, 118, 111, "500", clearOfFrame(115, 110, 150, 128)},
      {SMALL_FONT, 6, 118, 111, "450", clearOfFrame(115, 110, 150, 128)},
      {SMALL_FONT, 6, 10, 133, "OKLAHOMA:", {10, 133, 113, 149}},
      {SMALL_FONT, 6, 119, 133, "YES", clearOfFrame(115, 132, 150, 150)},
      {SMALL_FONT, 6, 125, 133, "NO", clearOfFrame(115, 132, 150, 150)},
      {SMALL_FONT, 6, 175, 111, "BIG CARDS:", {175, 111, 278, 127}},
      {SMALL_FONT, 6, 284, 111, "YES", clearOfFrame(280, 110, 315, 128)},
      {SMALL_FONT, 6, 290, 111, "NO", clearOfFrame(280, 110, 315, 128)},
      {SMALL_FONT, 6, 175, 133, "EASY GAME:", {175, 133, 278, 149}},
      {SMALL_FONT, 6, 284, 133, "YES", clearOfFrame(280, 132, 315, 150)},
      {SMALL_FONT, 6, 10, 156, "KNOCKING:", {10, 156, 113, 172}},
      {SMALL_FONT, 6, 119, 156, "YES", clearOfFrame(115, 155, 150, 173)},
      {SMALL_FONT, 6, 175, 156, "POINTER:", {175, 156, 278, 172}},
      {SMALL_FONT, 6, 280, 156, "  7", clearOfFrame(280, 155, 315, 173)},
      {SMALL_FONT, 6, 10, 179, "SORT BY:", {10, 179, 103, 195}},
      {SMALL_FONT, 6, 110, 179, "RANK", clearOfFrame(105, 178, 150, 196)},
      {SMALL_FONT, 6, 111, 179, "SUIT", clearOfFrame(105, 178, 150, 196)},
      {SMALL_FONT, 6, 186, 179, "SAVE OPTIONS", clearOfFrame(175, 178, 315, 196)},
  });
}

TEST_F(Fonts, StatisticsScreenTextsStayInTheirRows) {
  // Each row has four columns: 10 to 102, 105 to 147, 150 to 279 and 282 to 319. Every text must
  // stay in its own column and within 11 pixel rows from y.
  const int rows[4] = {92, 120, 148, 176};
  const char* left[4] = {"GAMES PLAYED :", "GAMES WON :", "GAMES LOST :", "DRAW GAMES :"};
  const char* right[4] = {
      "HANDS PLAYED :", "AVG SCORE PER HAND :", "AVG HANDS PER GAME :", "GAMES WON PERCENT :"};
  std::vector<Placement> placements = {
      {TRIPLEX_FONT, 3, 55, 1, "PLAYER STATISTICS", {40, 0, 279, 32}},
      {TRIPLEX_FONT, 1, 106, 40, "MAIN MENU", clearOfFrame(75, 41, 242, 59)},
      {TRIPLEX_FONT, 1, 10, 63, "PLAYER NAME :", {10, 61, 157, 90}},
      {TRIPLEX_FONT, 1, 160, 63, "MMMMMMMM", {160, 61, 319, 90}},
  };
  for (int i = 0; i < 4; ++i) {
    int y = rows[i];
    placements.push_back({SMALL_FONT, 4, 10, y, left[i], {10, y, 102, y + 10}});
    // The lowest signed 16-bit number has a sign and five digits, which makes it the longest value
    // such a counter can show.
    placements.push_back({SMALL_FONT, 4, 105, y, "-32768", {105, y, 147, y + 10}});
    placements.push_back({SMALL_FONT, 4, 150, y, right[i], {150, y, 279, y + 10}});
    placements.push_back({SMALL_FONT, 4, 282, y, "100 . 0", {282, y, 319, y + 10}});
  }
  expectPlacements(placements);
}

TEST_F(Fonts, HighScoreRowsKeepToTheirEightPixelRows) {
  const std::string row = "   1   34   ABCDEFGH  1234   500    12    Y 12/31/99";
  std::vector<Placement> placements = {
      {SMALL_FONT,
       4,
       10,
       1,
       "Cardomat High Scores List - Average Score per Hand",
       {10, 0, 319, 12}},
      {SMALL_FONT,
       4,
       10,
       15,
       "Rank  Avg  Name     Score  Limit  Hands Okl.  Date",
       {10, 14, 319, 25}},
      {SMALL_FONT, 4, 10, 43, " No high score file found.", {10, 42, 319, 52}},
  };
  for (int k = 0; k < 20; ++k) {
    // Rows follow each other every 8 px, from y = 26 to y = 26 + 8 * 19 = 178. The last one may
    // use pixel rows up to 185, and the closing line's area starts at 189.
    int y = 26 + 8 * k;
    // The bound y + 7 is the last pixel row before the next line of the table, so neighbouring
    // rows can never touch.
    placements.push_back({SMALL_FONT, 4, 2, y, row, {2, y, 319, y + 7}});
  }
  placements.push_back(
      {SMALL_FONT, 4, 10, 191, "PRESS ANY MOUSE BUTTON TO CONTINUE.", {10, 189, 319, 199}});
  // The reduced height is needed for the 8 px rows. At full height capitals reach from y + 2 to y
  // + 8, one row into the next line.
  expectPlacements(placements, true);
}

TEST_F(Fonts, PlayTextsStayInsideTheirFramesAndFields) {
  // These are the areas left after the margin. The dialog, for example, allows columns 97 to 193
  // and rows 69 to 102.
  const Rect dialog = clearOfFrame(95, 67, 195, 104), yesBox = clearOfFrame(105, 85, 140, 99),
             noBox = clearOfFrame(150, 85, 185, 99), panel = clearOfFrame(6, 68, 89, 103);
  // Names are tried with eight "M". "MMMMMMMM KNOCKS" has 15 characters of 6 px, so from x = 100
  // its advances end at 190, inside the limit of 193. In the score panel names must end by column
  // 66, because the scores start at 68. The stock counter starts at 288, left of its area, but its
  // leading space moves the first digit to 294.
  expectPlacements({
      // knock question
      {SMALL_FONT, 4, 105, 65, "WANT TO KNOCK?", clearOfFrame(95, 63, 195, 115)},
      {SMALL_FONT, 5, 112, 79, "YES", clearOfFrame(105, 78, 140, 92)},
      {SMALL_FONT, 5, 161, 79, "NO", clearOfFrame(150, 78, 185, 92)},
      {SMALL_FONT, 4, 112, 99, "PLAY TO GIN", clearOfFrame(105, 97, 185, 111)},
      // quit and play-again questions
      {SMALL_FONT, 4, 105, 71, " REALLY QUIT ?", dialog},
      {SMALL_FONT, 4, 105, 71, " PLAY AGAIN ?", dialog},
      {SMALL_FONT, 5, 112, 86, "YES", yesBox},
      {SMALL_FONT, 5, 161, 86, "NO", noBox},
      // messages and settlements
      {SMALL_FONT, 4, 102, 75, "COMPUTER TAKES", clearOfFrame(96, 68, 194, 103)},
      {SMALL_FONT, 4, 102, 85, "YOUR DISCARD !!!", clearOfFrame(96, 68, 194, 103)},
      {SMALL_FONT, 4, 100, 69, "MMMMMMMM KNOCKS", dialog},
      {SMALL_FONT, 4, 100, 80, "WITH 10 POINTS", dialog},
      {SMALL_FONT, 4, 100, 92, "SCORING 123 PTS.", dialog},
      {SMALL_FONT, 4, 100, 92, "COMP. UNDERCUTS", dialog},
      {SMALL_FONT, 4, 100, 103, "SCORING 123 PTS.", clearOfFrame(95, 67, 195, 114)},
      {SMALL_FONT, 4, 106, 68, "* *  GIN  * *", clearOfFrame(95, 67, 195, 103)},
      {SMALL_FONT, 4, 101, 78, "MMMMMMMM WINS", clearOfFrame(95, 67, 195, 103)},
      {SMALL_FONT, 5, 101, 89, "123 POINTS", clearOfFrame(95, 67, 195, 103)},
      {SMALL_FONT, 4, 105, 75, "  END OF DECK ", clearOfFrame(97, 68, 193, 103)},
      {SMALL_FONT, 4, 100, 85, " HAND IS A DRAW", clearOfFrame(97, 68, 193, 103)},
      // score panel and stock counter (drawn into the bar cleared for it)
      {SMALL_FONT, 4, 10, 72, "MMMMMMMM", {panel.x1, panel.y1, 66, panel.y2}},
      {SMALL_FONT, 4, 10, 89, "COMPUTER", {panel.x1, panel.y1, 66, panel.y2}},
      {SMALL_FONT, 4, 68, 72, "999", panel},
      {SMALL_FONT, 4, 30, 55, "HAND 12", {0, 48, 319, 65}},
      {SMALL_FONT, 4, 15, 106, "PLAY TO 500", {0, 106, 319, 123}},
      {SMALL_FONT, 4, 288, 67, " 31", {292, 68, 306, 76}},
      // end of the match
      {TRIPLEX_FONT, 4, 10, 10, "COMPUTER WINS !!!", {10, 10, 318, 60}},
      {TRIPLEX_FONT, 4, 10, 10, "MMMMMMMM WINS !!!", {10, 10, 318, 60}},
      {SMALL_FONT, 4, 10, 137, "YOUR AVERAGE SCORE PER HAND WAS : ", {10, 137, 215, 147}},
      {SMALL_FONT, 4, 60, 183, "PRESS ANY MOUSE BUTTON TO CONTINUE.", {60, 183, 319, 193}},
  });
}

TEST_F(Fonts, CardRankLettersFillTheTopOfTheCard) {
  // A card at (sx, sy) = (100, 60): letter at (sx+9, sy) drawn four times, a
  // ten as "1" at sx+6 and "0" at sx+13; the suit picture starts at sy+24.
  struct Case {
    std::string rank;
    int x;
  };
  const Case cases[] = {{"A", 109}, {"K", 109}, {"Q", 109}, {"J", 109}, {"8", 109}, {"1", 106}};
  for (const Case& c : cases) {
    cleardevice();
    settextstyle(SMALL_FONT, 0, 7);
    // The four passes use the offsets (0,0), (0,1), (1,0) and (1,1), which thickens each stroke by
    // one pixel across and down. The calls are made directly because drawn() clears the screen,
    // and only the last copy would remain.
    for (int d = 0; d < 4; ++d) outtextxy(c.x + d / 2, 60 + d % 2, c.rank);
    Ink ink = inkOf(framebuffer());
    SCOPED_TRACE(c.rank + ": " + describe(ink));
    // Relative to the card this is sx + 2 to sx + 26 and sy + 2 to sy + 22. The suit picture at sy
    // + 24 = 84 keeps a blank row above it.
    EXPECT_TRUE(inside(ink, {102, 62, 126, 82}));  // clear of the edges and the suit
    EXPECT_GE(ink.y2 - ink.y1 + 1, 13);
  }
  // The ten: a gap between its "1" and its "0".
  cleardevice();
  settextstyle(SMALL_FONT, 0, 7);
  for (int d = 0; d < 4; ++d) outtextxy(106 + d / 2, 60 + d % 2, "1");
  Ink one = inkOf(framebuffer());
  // The "0" is drawn on a cleared screen so that its box does not include the "1". The two boxes
  // can then be compared.
  cleardevice();
  for (int d = 0; d < 4; ++d) outtextxy(113 + d / 2, 60 + d % 2, "0");
  Ink zero = inkOf(framebuffer());
  // The difference of 2 leaves at least one blank column. If the "1" ends in column 110, the "0"
  // may start in 112 at the earliest.
  EXPECT_LE(one.x2, zero.x1 - 2) << describe(one) << " / " << describe(zero);
  EXPECT_LE(zero.x2, 126);
}

// The sizes the screens draw the Small font at.
struct ScreenSize {
  const char* name;
  int size;
  bool threeQuarterHeight;  // the high scores: setusercharsize(1, 1, 3, 4)
};
// Both glyph tests below run over this table, so a size added here is checked for confusable
// letters and for the dots of "i" and "j".
const ScreenSize screenSizes[] = {
    {"size 4", 4, false},
    {"size 5", 5, false},
    {"size 6", 6, false},
    {"size 4 at three-quarter height", 4, true},
};

// The position is fixed at (100, 50) because pixelsApart() looks only at columns 90 to 119 and
// rows 40 to 79 around it.
Picture smallGlyph(const ScreenSize& s, char c) {
  cleardevice();
  settextstyle(SMALL_FONT, 0, s.size);
  if (s.threeQuarterHeight) setusercharsize(1, 1, 3, 4);
  setcolor(15);
  outtextxy(100, 50, std::string(1, c));
  return framebuffer();
}

// The pixels in which two glyphs differ, at the nearest of three alignments
// across: a letter moved by a column reads as the same letter.
int pixelsApart(const Picture& a, const Picture& b) {
  // Starts above any possible count, as the window holds only 30 * 40 = 1200 pixels. The first
  // alignment therefore always replaces it.
  int best = screenWidth * screenHeight;
  for (int shift = -1; shift <= 1; ++shift) {
    int apart = 0;
    for (int y = 40; y < 80; ++y) {
      for (int x = 90; x < 120; ++x) {
        // Compares ink with no ink, so colour plays no part, and adds 1 where just one of the
        // glyphs is inked. The shift reads the second picture from column 89 to 120, which stays
        // within the same row.
        apart += (a[y * screenWidth + x] != 0) != (b[y * screenWidth + x + shift] != 0);
      }
    }
    best = std::min(best, apart);
  }
  return best;
}

TEST_F(Fonts, SmallGlyphsAReaderCouldConfuseDifferByAClearMargin) {
  struct Case {
    std::vector<std::string> pairs;
    int margin, threeQuarterMargin;  // pixels at least apart
  };
  std::vector<std::string> digits;
  for (char a = '0'; a <= '9'; ++a) {
    // Starting at a + 1 yields each unordered pair of digits once and no digit against itself, 45
    // pairs in all.
    for (char b = a + 1; b <= '9'; ++b) digits.push_back({a, b});
  }
  const Case cases[] = {
      {digits, 4, 3},
      {{"2Z", "1I", "il", "nu", "OD", "QD", "EF", "MN", "UV", "UY", "VY"}, 3, 3},
      // The words of the high scores and the title, and the capitals most alike.
      {{"sz", "s8", "sa", "gq", "gy", "ae", "ao", "ac", "eo", "ec",
        "oc", "lI", "l1", "hn", "hb", "rn", "OQ", "PR", "86", "5S"},
       4,
       4},
  };
  for (const ScreenSize& size : screenSizes) {
    for (const Case& c : cases) {
      // The flattened size has fewer rows to tell glyphs apart, so the digits need 3 differing
      // pixels there instead of 4. The other two groups keep the same margin at both heights.
      int margin = size.threeQuarterHeight ? c.threeQuarterMargin : c.margin;
      for (const std::string& pair : c.pairs) {
        int apart = pixelsApart(smallGlyph(size, pair[0]), smallGlyph(size, pair[1]));
        EXPECT_GE(apart, margin) << pair << " at " << size.name;
      }
    }
  }
}

// The dot of "i" and "j" stands apart, a blank row or more above the stem.
TEST_F(Fonts, SmallDotsKeepABlankRowAboveTheStem) {
  for (const ScreenSize& size : screenSizes) {
    for (char c : std::string("ij")) {
      Picture glyph = smallGlyph(size, c);
      Ink ink = inkOf(glyph);
      // Looks only at columns within the glyph's own box, which is enough because no ink lies
      // outside it.
      auto rowInked = [&](int y) {
        for (int x = ink.x1; x <= ink.x2; ++x) {
          if (glyph[y * screenWidth + x] != 0) return true;
        }
        return false;
      };
      // The box starts at the dot, so the row below its top must be blank and the ink must go on
      // for at least four rows. With the dot at row 52, row 53 is empty and the lowest ink is at
      // row 56 or further down.
      EXPECT_TRUE(!rowInked(ink.y1 + 1) && ink.y2 > ink.y1 + 3)
          << c << " at " << size.name << ": " << describe(ink);
    }
  }
}

// The lines a text is drawn with, as the renderer hands them out.
std::vector<std::array<int, 4>> drawnLines;
// Keeps the lines in drawing order with their end points, so two renderings are equal only if each
// line matches.
void collectLine(int x1, int y1, int x2, int y2) { drawnLines.push_back({x1, y1, x2, y2}); }
// Pixels are dropped, so the comparison below rests on lines alone.
void ignorePixel(int, int) {}

std::vector<std::array<int, 4>> linesOf(const StrokeFont& font, const TextStyle& style,
                                        const std::string& text) {
  // Swaps the given font in for this one rendering. The regular Small font is registered again
  // before returning, since the width calls in the test below and any later test expect it.
  registerStrokeFont(font);
  drawnLines.clear();
  renderText(10, 10, text, style, collectLine, ignorePixel);
  registerStrokeFont(smallFont);
  return drawnLines;
}

// The fitted glyphs replace the outlines at exactly their scale, however its
// factors are written, keep the outlines' advances, and stand in nowhere else.
TEST(StrokeFonts, FittedGlyphsStandInForTheOutlinesAtTheirScaleOnly) {
  // A copy without fitted strikes serves as the reference. Whatever it draws comes from the
  // outlines, so a difference from the regular font shows that fitted glyphs were used.
  StrokeFont outlinesOnly = smallFont;
  outlinesOnly.strikeCount = 0;
  struct Case {
    int multX, divX, multY, divY;
    bool fitted;
  };
  // Factors count by their value: 2/2 and 6/8 select the same glyphs as 1 and 3/4. The pair across
  // and down has to match as a whole, so 4/3 across with 1/1 down falls back to the outlines.
  const Case cases[] = {
      {1, 1, 1, 1, true},  {4, 3, 4, 3, true},  {10, 6, 10, 6, true}, {2, 2, 6, 8, true},
      {3, 4, 3, 4, false}, {2, 1, 2, 1, false}, {1, 1, 2, 3, false},  {4, 3, 1, 1, false},
  };
  const std::string text = "High Scores 486";
  for (const Case& c : cases) {
    TextStyle style;
    style.font = SMALL_FONT;
    style.multX = c.multX, style.divX = c.divX, style.multY = c.multY, style.divY = c.divY;
    SCOPED_TRACE(std::to_string(c.multX) + "/" + std::to_string(c.divX) + " " +
                 std::to_string(c.multY) + "/" + std::to_string(c.divY));
    std::vector<std::array<int, 4>> lines = linesOf(smallFont, style, text);
    EXPECT_EQ(lines != linesOf(outlinesOnly, style, text), c.fitted);
    int right = 0;
    // Both ends are checked, because a line may be drawn from right to left.
    for (const auto& l : lines) right = std::max({right, l[0], l[2]});
    EXPECT_LT(right, 10 + renderedTextWidth(text, style));  // each glyph at its advance
    // The rightmost ink must lie beyond the start of the last character and before its end.
    // Together the two checks pin the "6" to its own cell, so the advances before it add up
    // correctly. The 10 is the x that linesOf() draws at.
    EXPECT_GT(right, 10 + renderedTextWidth(text.substr(0, text.size() - 1), style));
  }
}

TEST_F(Fonts, TextIsClippedAtTheViewportEdge) {
  const Rect view = {100, 50, 140, 70};
  for (int font : {DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT, GOTHIC_FONT}) {
    SCOPED_TRACE(font);
    // The same text unclipped, at the same place on the screen.
    Picture whole = drawn(font, 4, 85, 45, "WIDE TEXT ACROSS THE EDGE");
    cleardevice();
    setviewport(view.x1, view.y1, view.x2, view.y2, true);
    outtextxy(-15, -5, "WIDE TEXT ACROSS THE EDGE");
    // The full viewport has to be back before the next font draws its reference picture at
    // absolute coordinates.
    setviewport(0, 0, getmaxx(), getmaxy(), true);
    Picture clipped = framebuffer();
    // The text must extend beyond the viewport, otherwise the comparison would pass without
    // anything being clipped.
    ASSERT_FALSE(inside(inkOf(whole), view));
    for (int y = 0; y < screenHeight; ++y) {
      for (int x = 0; x < screenWidth; ++x) {
        bool inView = x >= view.x1 && x <= view.x2 && y >= view.y1 && y <= view.y2;
        size_t i = static_cast<size_t>(y * screenWidth + x);
        // Works in both directions: ink outside the viewport fails, and so does ink missing inside
        // it. The assertion stops at the first wrong pixel instead of reporting thousands.
        ASSERT_EQ(clipped[i] != 0, inView && whole[i] != 0) << x << "," << y;
      }
    }
  }
  // Far outside, and with a character no font has, nothing is drawn and nothing breaks.
  cleardevice();
  settextstyle(TRIPLEX_FONT, 0, 10);
  // These positions are close to the int limit of 2147483647, so scaled glyph offsets are added
  // near the edge of the range.
  outtextxy(2000000000, 2000000000, "FAR");
  outtextxy(-2000000000, 10, "FAR");
  outtextxy(10, 10, std::string("\x01\x7f\xff"));
  EXPECT_TRUE(inkOf(framebuffer()).empty);
  settextstyle(SMALL_FONT, 0, 4);
  // The largest factors an int can hold. A width that wrapped round to a negative or small number
  // would fail the last check.
  setusercharsize(2147483647, 1, 2147483647, 1);
  outtextxy(0, 0, "AB");
  EXPECT_GT(textwidth("AB"), 320);
}

TEST_F(Fonts, BitmapFontScalesByWholePixels) {
  Picture one = drawn(DEFAULT_FONT, 1, 0, 0, "Ag");
  Picture three = drawn(DEFAULT_FONT, 3, 0, 0, "Ag");
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 48; ++x) {
      // Every pixel of the small text must become a 3 by 3 block. Pixel (7, 4) of the large one,
      // for instance, comes from (2, 1). Plain division works because both texts start at (0, 0).
      ASSERT_EQ(three[y * screenWidth + x] != 0, one[(y / 3) * screenWidth + x / 3] != 0)
          << x << "," << y;
    }
  }
  settextstyle(DEFAULT_FONT, 0, 3);
  // Two cells of 8 px at three times the size make 48, and one cell down makes 24.
  EXPECT_EQ(textwidth("Ag"), 48);
  EXPECT_EQ(textheight("Ag"), 24);
}

TEST(BitmapFont, EveryPrintableGlyphIsInkedAndDistinct) {
  std::set<std::vector<bool>> seen;
  // The space, code 32, is left out because it has no ink and would fail the count below.
  for (int code = 33; code <= 126; ++code) {
    std::vector<bool> cells;
    for (int row = 0; row < bitmapCell; ++row) {
      for (int col = 0; col < bitmapCell; ++col) {
        cells.push_back(bitmapGlyphPixel(static_cast<unsigned char>(code), col, row));
      }
    }
    EXPECT_NE(std::count(cells.begin(), cells.end(), true), 0) << char(code);
    // insert() reports false if the same cells are already in the set, which reveals two codes
    // sharing one shape.
    EXPECT_TRUE(seen.insert(cells).second) << char(code) << " repeats another glyph";
  }
  // Codes 31 and 127 lie right next to the printable range and 0 and 255 at the ends of a byte, so
  // a wrong bound in the lookup shows up here.
  for (int code : {0, 31, 127, 255}) {
    EXPECT_FALSE(bitmapGlyphPixel(static_cast<unsigned char>(code), 3, 3));
  }
}

TEST(StrokeFonts, EveryPrintableGlyphHasStrokesInsideItsCell) {
  for (const StrokeFont* font : {&triplexFont, &smallFont, &gothicFont}) {
    SCOPED_TRACE(font->name);
    // The loop below relies on both values: index i stands for character 32 + i, and 95 glyphs
    // cover codes 32 to 126. Wrong values end the test before the table is read.
    ASSERT_EQ(font->firstChar, 32);
    ASSERT_EQ(font->glyphCount, 95);
    EXPECT_EQ(font->glyphs[0].pointCount, 0);  // space
    for (int i = 1; i < font->glyphCount; ++i) {
      const StrokeGlyph& glyph = font->glyphs[i];
      SCOPED_TRACE(char(32 + i));
      ASSERT_GE(glyph.pointCount, 1);
      // A glyph's points are a run in one array shared by the font. The first must move without
      // drawing, or a stroke would join the glyph to wherever the pen was before.
      EXPECT_TRUE(font->points[glyph.firstStroke].penUp);
      EXPECT_GT(glyph.advance, 0);
      for (int k = 0; k < glyph.pointCount; ++k) {
        const StrokePoint& p = font->points[glyph.firstStroke + k];
        EXPECT_GE(p.x, 0);
        // Outline points are in font units and may pass the advance by up to half a pixel.
        EXPECT_LE(p.x, glyph.advance + font->unitsPerPixel / 2);
        EXPECT_GE(p.y, 0);
        EXPECT_LT(p.y, font->height);
      }
    }
  }
}

TEST(StrokeFonts, EveryFittedGlyphHasStrokesInsideItsCell) {
  ASSERT_EQ(smallFont.strikeCount, 4);
  for (int s = 0; s < smallFont.strikeCount; ++s) {
    const FittedStrike& strike = smallFont.strikes[s];
    SCOPED_TRACE(s);
    // The wide type carries the rounding sums and divisions below into 64 bits.
    long long units = smallFont.unitsPerPixel;
    // Adding half the divisor rounds the scaled height to the nearest pixel.
    int height =
        (smallFont.height * strike.multY + units * strike.divY / 2) / (units * strike.divY);
    EXPECT_EQ(strike.glyphs[0].pointCount, 0);  // space
    for (int i = 1; i < smallFont.glyphCount; ++i) {
      const StrokeGlyph& glyph = strike.glyphs[i];
      SCOPED_TRACE(char(32 + i));
      // Fitted glyphs keep the advance in outline units, so a text has the same width whichever
      // set draws it. Only their points are in pixels.
      EXPECT_EQ(glyph.advance, smallFont.glyphs[i].advance);
      // The same rounding for the advance. One worth 6 px at 4/3 becomes 6 * 4 / 3 = 8 px, and the
      // points must then stay in columns 0 to 7.
      int advance =
          (glyph.advance * strike.multX + units * strike.divX / 2) / (units * strike.divX);
      ASSERT_GE(glyph.pointCount, 2);
      EXPECT_TRUE(strike.points[glyph.firstStroke].penUp);
      for (int k = 0; k < glyph.pointCount; ++k) {
        const StrokePoint& p = strike.points[glyph.firstStroke + k];
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, advance);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, height);
      }
    }
  }
}

// ---- The generator ----

std::string fontgenPath() {
  // The generator is expected in the same directory as the game's executable.
  return (std::filesystem::path(CARDOMAT_EXE).parent_path() / "fontgen").string();
}

const char* const hersheyDir = "/usr/share/hershey-fonts";
const char* const fontFiles[] = {"rowmant.jhf", "rowmans.jhf", "gothgbt.jhf", "timesr.jhf"};

std::string readFile(const std::string& path) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened yields an empty string,
  // which the tests check for before using the outlines.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The same records with every line cut after 72 characters, the rest on
// the lines that follow.
std::string wrapped(const std::string& jhf) {
  std::istringstream in(jhf);
  std::string line, out;
  while (std::getline(in, line)) {
    // A line of 100 characters becomes one of 72 and one of 28, while a shorter line passes
    // through whole. An empty line yields no output, as the loop body never runs.
    for (size_t from = 0; from < line.size(); from += 72) out += line.substr(from, 72) + "\n";
  }
  return out;
}

int runFontgen(const std::string& dir, const std::string& out) {
  // The quotes keep a path with spaces together as one argument. Error output is discarded because
  // some tests provoke failures on purpose.
  std::string command = "'" + fontgenPath() + "' '" + dir + "' '" + out + "' 2>/dev/null";
  // This is the status from system(), not the plain exit code, so callers only compare it with 0.
  return std::system(command.c_str());
}

TEST(FontGenerator, ReadsRecordsWrappedOntoSeveralLines) {
  TempDir temp;
  std::filesystem::create_directory(temp.file("wrapped"));
  bool anyWrapped = false;
  for (const char* name : fontFiles) {
    std::string jhf = readFile(std::string(hersheyDir) + "/" + name);
    ASSERT_FALSE(jhf.empty()) << name;
    std::string cut = wrapped(jhf);
    anyWrapped = anyWrapped || cut != jhf;
    temp.write(std::string("wrapped/") + name, cut);
  }
  // If no file had changed, both runs would read the same input and their equal output would prove
  // nothing.
  ASSERT_TRUE(anyWrapped);
  ASSERT_EQ(runFontgen(hersheyDir, temp.file("plain.cpp")), 0);
  ASSERT_EQ(runFontgen(temp.file("wrapped"), temp.file("wrapped.cpp")), 0);
  std::string plain = temp.read("plain.cpp");
  // Two equal but useless outputs would satisfy the comparison below, so the plain one must
  // contain a font definition.
  EXPECT_NE(plain.find("const StrokeFont smallFont"), std::string::npos);
  EXPECT_EQ(temp.read("wrapped.cpp"), plain);
}

TEST(FontGenerator, RefusesDamagedOutlinesAndWritesNothing) {
  std::string small = readFile(std::string(hersheyDir) + "/rowmans.jhf");
  ASSERT_FALSE(small.empty());
  // Each entry breaks the outlines in one way. In the bad header the count is one column too far
  // left, which puts the "J" into the three-column count field.
  const std::string damaged[] = {
      small.substr(0, small.find("\n  501")),  // stops before the capitals
      small.substr(0, small.size() - 10),      // last record cut short
      "  699 1JZ\n" + small,                   // bad header
      "  699  1J\x01\n" + small,               // bad coordinate character
  };
  for (const std::string& bad : damaged) {
    // A fresh directory for each case ensures that an output file found afterwards was written by
    // this run.
    TempDir temp;
    for (const char* name : fontFiles)
      temp.write(name, readFile(std::string(hersheyDir) + "/" + name));
    // Must come after the copying loop, which writes an intact file of the same name. With the
    // other three files intact, a refusal can only be due to this one.
    temp.write("rowmans.jhf", bad);
    EXPECT_NE(runFontgen(temp.path(), temp.file("out.cpp")), 0) << bad.substr(0, 20);
    // A failed run must not leave even a partial file, which a later build step could take for a
    // finished one.
    EXPECT_FALSE(temp.exists("out.cpp"));
  }
  // With no outline files at all the generator has to fail in the same way, again without output.
  TempDir empty;
  EXPECT_NE(runFontgen(empty.path(), empty.file("out.cpp")), 0);
  EXPECT_FALSE(empty.exists("out.cpp"));
}

}  // namespace
