/*
 * Checks the shapes of the 8 by 8 glyphs for the 256 character codes, pixel by pixel through
 * pcGlyphPixel. Letters are compared with the bitmap font or with each other, while box lines and
 * blocks are compared with tables of where their ink must be. Most checks first gather a glyph
 * into 64 flags, which can be counted, cut into rows or kept in a set to find repeats.
 */
#include "platform/video/pc_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/video/bitmapfont.h"

namespace {

using Glyph = std::vector<bool>;  // 64 pixels, row by row

// Row by row order matters: rows() cuts lines out of the result by multiplying the row by 8.
Glyph glyph(int code) {
  Glyph pixels;
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      pixels.push_back(pcGlyphPixel(static_cast<unsigned char>(code), col, row));
    }
  }
  return pixels;
}

int ink(const Glyph& pixels) { return int(std::count(pixels.begin(), pixels.end(), true)); }

TEST(PcGlyphs, PrintableAsciiIsTheBitmapFont) {
  for (int code = 32; code <= 126; ++code) {
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        ASSERT_EQ(pcGlyphPixel(static_cast<unsigned char>(code), col, row),
                  bitmapGlyphPixel(static_cast<unsigned char>(code), col, row))
            << code << " at " << col << "," << row;
      }
    }
  }
}

TEST(PcGlyphs, EveryCodeButTheBlanksHasAGlyphOfItsOwn) {
  std::set<Glyph> seen;
  for (int code = 1; code <= 254; ++code) {
    // The space is left out here because it has no ink; it is checked with the other blanks below.
    if (code == ' ') continue;
    EXPECT_GT(ink(glyph(code)), 0) << code;
    // insert gives false in second when an equal glyph is already in the set, so a repeat is
    // reported at the later code.
    EXPECT_TRUE(seen.insert(glyph(code)).second) << code << " repeats another glyph";
  }
  for (int code : {0, 32, 255}) EXPECT_EQ(ink(glyph(code)), 0) << code;
  // Columns and rows outside 0 to 7 read as unlit, on the high side and on the negative side.
  EXPECT_FALSE(pcGlyphPixel(65, 8, 0));
  EXPECT_FALSE(pcGlyphPixel(65, 0, -1));
}

// How a box-drawing glyph leaves its cell on each side: 0 not, 1 a single line, 2 a double.
struct BoxSides {
  // For example 0xB5 is {1, 1, 2, 0}: a single line up and down, a double one to the left, nothing
  // to the right.
  int code, up, down, left, right;
};
// Covers each code from 0xB3 to 0xDA once, in order.
constexpr BoxSides boxSides[] = {
    {0xB3, 1, 1, 0, 0}, {0xB4, 1, 1, 1, 0}, {0xB5, 1, 1, 2, 0}, {0xB6, 2, 2, 1, 0},
    {0xB7, 0, 2, 1, 0}, {0xB8, 0, 1, 2, 0}, {0xB9, 2, 2, 2, 0}, {0xBA, 2, 2, 0, 0},
    {0xBB, 0, 2, 2, 0}, {0xBC, 2, 0, 2, 0}, {0xBD, 2, 0, 1, 0}, {0xBE, 1, 0, 2, 0},
    {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xC1, 1, 0, 1, 1}, {0xC2, 0, 1, 1, 1},
    {0xC3, 1, 1, 0, 1}, {0xC4, 0, 0, 1, 1}, {0xC5, 1, 1, 1, 1}, {0xC6, 1, 1, 0, 2},
    {0xC7, 2, 2, 0, 1}, {0xC8, 2, 0, 0, 2}, {0xC9, 0, 2, 0, 2}, {0xCA, 2, 0, 2, 2},
    {0xCB, 0, 2, 2, 2}, {0xCC, 2, 2, 0, 2}, {0xCD, 0, 0, 2, 2}, {0xCE, 2, 2, 2, 2},
    {0xCF, 1, 0, 2, 2}, {0xD0, 2, 0, 1, 1}, {0xD1, 0, 1, 2, 2}, {0xD2, 0, 2, 1, 1},
    {0xD3, 2, 0, 0, 1}, {0xD4, 1, 0, 0, 2}, {0xD5, 0, 1, 0, 2}, {0xD6, 0, 2, 0, 1},
    {0xD7, 2, 2, 1, 1}, {0xD8, 1, 1, 2, 2}, {0xD9, 1, 0, 1, 0}, {0xDA, 0, 1, 0, 1},
};

// The places a line of that kind crosses a cell's edge, the same on every side, so that
// the lines of neighbouring cells meet.
std::set<int> crossings(int kind) {
  // A double line straddles the place of the single one, leaving it free between its two strokes.
  if (kind == 1) return {3};
  if (kind == 2) return {2, 4};
  return {};
}

// Collects the lit places along one line of the cell. With row true, at is a row and the result
// holds columns; otherwise at is a column and the result holds rows.
std::set<int> inkAlong(int code, bool row, int at) {
  std::set<int> places;
  for (int i = 0; i < 8; ++i) {
    if (row ? pcGlyphPixel(static_cast<unsigned char>(code), i, at)
            : pcGlyphPixel(static_cast<unsigned char>(code), at, i)) {
      places.insert(i);
    }
  }
  return places;
}

TEST(PcGlyphs, BoxDrawingLinesLeaveTheCellWhereTheirNeighboursMeetThem) {
  for (const BoxSides& box : boxSides) {
    SCOPED_TRACE(box.code);
    // The sets must be equal, so a stray pixel fails as a missing one does. For 0xB3 the top and
    // bottom rows hold just {3} and both side columns are empty.
    EXPECT_EQ(inkAlong(box.code, true, 0), crossings(box.up));
    EXPECT_EQ(inkAlong(box.code, true, 7), crossings(box.down));
    EXPECT_EQ(inkAlong(box.code, false, 0), crossings(box.left));
    EXPECT_EQ(inkAlong(box.code, false, 7), crossings(box.right));
  }
}

TEST(PcGlyphs, BlocksFillTheirPartOfTheCellAndShadesDarkenInSteps) {
  const struct {
    int code, colFrom, colTo, rowFrom, rowTo;
  } blocks[] = {{0xDB, 0, 7, 0, 7},
                {0xDC, 0, 7, 4, 7},
                {0xDD, 0, 3, 0, 7},
                {0xDE, 4, 7, 0, 7},
                {0xDF, 0, 7, 0, 3}};
  for (const auto& b : blocks) {
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        const bool inside =
            col >= b.colFrom && col <= b.colTo && row >= b.rowFrom && row <= b.rowTo;
        // Compares both ways: lit inside the block's range, unlit outside it. 0xDC, for instance,
        // is lit in rows 4 to 7 only.
        EXPECT_EQ(pcGlyphPixel(static_cast<unsigned char>(b.code), col, row), inside)
            << b.code << " at " << col << "," << row;
      }
    }
  }
  // A quarter, a half and three quarters of the cell's 64 pixels.
  EXPECT_EQ(ink(glyph(0xB0)), 16);
  EXPECT_EQ(ink(glyph(0xB1)), 32);
  EXPECT_EQ(ink(glyph(0xB2)), 48);
}

// Both first and last are included, so rows 0 to 1 give 16 pixels.
Glyph rows(const Glyph& pixels, int first, int last) {
  return Glyph(pixels.begin() + first * 8, pixels.begin() + (last + 1) * 8);
}

// The accented small letters are their letters with the mark above them (the cedilla
// below): a mark drawn on the wrong letter, or the wrong mark, shows here.
TEST(PcGlyphs, AccentedLettersAreTheirLettersWithTheirMark) {
  const struct {
    const char* mark;
    std::vector<std::pair<int, char>> letters;
  } marks[] = {
      {"acute", {{0x82, 'e'}, {0xA0, 'a'}, {0xA1, 'i'}, {0xA2, 'o'}, {0xA3, 'u'}}},
      {"grave", {{0x85, 'a'}, {0x8A, 'e'}, {0x8D, 'i'}, {0x95, 'o'}, {0x97, 'u'}}},
      {"circumflex", {{0x83, 'a'}, {0x88, 'e'}, {0x8C, 'i'}, {0x93, 'o'}, {0x96, 'u'}}},
      {"diaeresis", {{0x81, 'u'}, {0x84, 'a'}, {0x89, 'e'}, {0x8B, 'i'}, {0x94, 'o'}, {0x98, 'y'}}},
      {"ring", {{0x86, 'a'}}},
      {"tilde", {{0xA4, 'n'}}},
  };
  std::set<Glyph> markShapes;
  for (const auto& m : marks) {
    // The first letter of each group supplies the mark, taken from the top two rows, that the
    // others must repeat.
    const Glyph mark = rows(glyph(m.letters[0].first), 0, 1);
    EXPECT_GT(ink(mark), 0) << m.mark;
    EXPECT_TRUE(markShapes.insert(mark).second) << m.mark << " looks like another mark";
    for (const auto& [code, letter] : m.letters) {
      EXPECT_EQ(rows(glyph(code), 0, 1), mark) << code << " has another " << m.mark;
      // Only rows 2 to 7 are compared with the plain letter, since the mark takes the place of
      // whatever that letter has above them, such as the dot of an i.
      EXPECT_EQ(rows(glyph(code), 2, 7), rows(glyph(letter), 2, 7)) << code << " is not " << letter;
    }
  }
  for (const auto& [code, letter] : {std::pair{0x80, 'C'}, std::pair{0x87, 'c'}}) {
    // The cedilla has only row 7, so the rest of the letter must be unchanged. The capital's
    // bottom row is the model for the small letter's.
    EXPECT_EQ(rows(glyph(code), 0, 6), rows(glyph(letter), 0, 6)) << code;
    EXPECT_EQ(rows(glyph(code), 7, 7), rows(glyph(0x80), 7, 7)) << code << ": the same cedilla";
    EXPECT_GT(ink(rows(glyph(code), 7, 7)), 0) << code;
  }
}

}  // namespace
