/*
 * Checks the text screen at three levels: the cells and cursor after a series of writes and moves,
 * the picture drawn from them, and that picture saved to a file and read back. Cursor places count
 * from 1, while pixels and glyph columns count from 0. Most tests use a screen of their own; the
 * file test uses the shared textScreen, because the snapshot writer takes only a path.
 */
#include "platform/video/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/video/pc_glyphs.h"
#include "support/temp_dir.h"

namespace {

void write(TextScreen& screen, const std::string& text) {
  // The cast keeps bytes above 127, such as 0xff, from turning negative where char is signed.
  for (char c : text) screen.put(static_cast<uint8_t>(c));
}

// A row's codes without its trailing blanks.
std::string rowText(const TextScreen& screen, int row) {
  std::string text;
  for (int column = 1; column <= textColumns; ++column) text += char(screen.cell(column, row).code);
  // On a blank row nothing is found, and npos + 1 wraps round to 0, so the whole text is erased
  // and the result is empty.
  return text.erase(text.find_last_not_of(' ') + 1);
}

// The digits repeat every ten, so a wrapped tail is easy to recognise: of 85 characters the last
// five are 01234.
std::string digits(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += char('0' + i % 10);
  return text;
}

TEST(TextScreen, WritesMovesWrapsAndScrollsAsTheTextModeDid) {
  const struct {
    const char* what;
    std::function<void(TextScreen&)> steps;
    std::vector<std::pair<int, std::string>> rows;  // row, its text
    int column, row;                                // the cursor after the steps
  } cases[] = {
      {"text, then a new line",
       [](TextScreen& s) { write(s, "AB"), s.newLine(), write(s, "C"); },
       {{1, "AB"}, {2, "C"}},
       2,
       2},
      {"the 80th character moves the cursor to the next row at once",
       [](TextScreen& s) { write(s, digits(80)); },
       {{1, digits(80)}, {2, ""}},
       1,
       2},
      {"so a full row and a new line leave an empty row",
       [](TextScreen& s) { write(s, digits(80)), s.newLine(), write(s, "X"); },
       {{2, ""}, {3, "X"}},
       2,
       3},
      {"a longer text wraps",
       [](TextScreen& s) { write(s, digits(85)); },
       {{1, digits(80)}, {2, "01234"}},
       6,
       2},
      {"a new line on the last row scrolls up",
       [](TextScreen& s) {
         // Scrolling drops TOP, brings SECOND up to row 1 and moves LAST from row 25 to 24, still
         // indented by four columns. The cursor stays on row 25 but returns to column 1.
         write(s, "TOP"), s.moveTo(1, 2), write(s, "SECOND"), s.moveTo(5, 25), write(s, "LAST");
         s.newLine();
       },
       {{1, "SECOND"}, {24, "    LAST"}, {25, ""}},
       1,
       25},
      {"the last cell of the screen scrolls it",
       [](TextScreen& s) { write(s, "TOP"), s.moveTo(80, 25), write(s, "Z"); },
       {{1, ""}, {24, std::string(79, ' ') + "Z"}, {25, ""}},
       1,
       25},
      {"a place off the screen is ignored",
       [](TextScreen& s) {
         s.moveTo(3, 4);
         // One step past each of the four edges, then both coordinates negative. The X must still
         // land at (3, 4), where the last valid move left the cursor.
         for (auto [c, r] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-1, -1}}) s.moveTo(c, r);
         write(s, "X");
       },
       {{4, "  X"}},
       4,
       4},
      {"clearing to the end of the line keeps what is left of the cursor",
       [](TextScreen& s) { write(s, "ABCDEF"), s.moveTo(3, 1), s.clearToEndOfLine(); },
       {{1, "AB"}},
       3,
       1},
      {"clearing the screen homes the cursor",
       [](TextScreen& s) { write(s, "ABC"), s.moveTo(9, 9), write(s, "X"), s.clear(); },
       {{1, ""}, {9, ""}},
       1,
       1},
      {"every byte is a glyph, a line end too",
       [](TextScreen& s) { write(s, std::string("\n\r\x1b\x07\0\xff", 6)); },
       {{1, std::string("\n\r\x1b\x07\0\xff", 6)}},
       7,
       1},
  };
  for (const auto& c : cases) {
    // A new screen for each case, so no text or cursor place carries over.
    TextScreen screen;
    c.steps(screen);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(rowText(screen, row), text) << c.what;
    EXPECT_EQ(screen.cursorColumn(), c.column) << c.what;
    EXPECT_EQ(screen.cursorRow(), c.row) << c.what;
  }
}

TEST(TextScreen, ClearingFillsWithTheAttributeAndEveryChangeCounts) {
  TextScreen screen;
  EXPECT_EQ(screen.cell(80, 25).attribute, normalAttribute);
  screen.setAttribute(0x1E);
  // The version must grow with each change, so it is read again before every step and compared
  // with that value only.
  uint64_t version = screen.version();
  screen.put('A');
  EXPECT_GT(screen.version(), version);
  EXPECT_EQ(screen.cell(1, 1).attribute, 0x1E);
  version = screen.version();
  screen.clearToEndOfLine();
  EXPECT_GT(screen.version(), version);
  // The clearing reaches the last column of the cursor's row with the current attribute, but
  // leaves the next row as it was.
  EXPECT_EQ(screen.cell(80, 1).attribute, 0x1E);
  EXPECT_EQ(screen.cell(80, 2).attribute, normalAttribute);
  // Moving the cursor changes no cell, yet it must count too, since the cursor is part of the
  // picture.
  const std::function<void()> steps[] = {[&] { screen.clear(); }, [&] { screen.moveTo(2, 2); },
                                         [&] { screen.newLine(); }};
  for (const auto& step : steps) {
    version = screen.version();
    step();
    EXPECT_GT(screen.version(), version);
  }
  EXPECT_EQ(screen.cell(40, 12).attribute, 0x1E);
}

// Each cell of the picture is its code's glyph in the cell's colours; the cursor is an
// underline in its cell's foreground colour.
TEST(TextScreen, ThePictureDrawsEveryCodeAsItsGlyphInItsCellsColours) {
  TextScreen screen;
  for (int code = 0; code < 256; ++code) {
    // As 37 is odd, the 256 codes get 256 different attributes, so a cell drawn in another's
    // colours shows up. Code 87 gets 0x9E: foreground 14 on background 9.
    screen.setAttribute(uint8_t((code * 37 + 11) & 0xFF));
    screen.put(uint8_t(code));
  }
  screen.moveTo(8, 2);  // code 87's cell
  std::vector<uint8_t> pixels;
  drawTextPicture(screen, pixels);
  ASSERT_EQ(pixels.size(), std::size_t(textPictureWidth) * textPictureHeight);
  ASSERT_EQ(textPictureWidth, 640);
  ASSERT_EQ(textPictureHeight, 200);
  for (int code = 0; code < 256; ++code) {
    const int column = code % textColumns, row = code / textColumns;
    const uint8_t attribute = uint8_t((code * 37 + 11) & 0xFF);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Code 87 is at column 7, row 1 counted from 0, which is (8, 2) for moveTo. The cursor
        // lights the lowest two lines of that cell.
        const bool cursor = code == 87 && y >= 6;
        const bool lit = cursor || pcGlyphPixel(uint8_t(code), x, y);
        // Rows of pixels follow one another: the top left pixel of code 87 is at 8 * 640 + 56 =
        // 5176.
        const std::size_t at = std::size_t(row * 8 + y) * textPictureWidth + column * 8 + x;
        // The low four bits are the foreground and the whole high half is the background, so
        // backgrounds 8 to 15 are colours as well.
        ASSERT_EQ(pixels[at], lit ? attribute & 15 : attribute >> 4)
            << "code " << code << " at " << x << "," << y;
      }
    }
  }
  // The rest of the screen as it was cleared: blank on black.
  EXPECT_EQ(pixels.back(), 0);
}

TEST(TextScreen, TheSixteenColoursAreTheTextModes) {
  const struct {
    int index;
    Rgb colour;
  } cases[] = {{0, {0, 0, 0}},          {1, {0, 0, 0xAA}},       {6, {0xAA, 0x55, 0}},
               {7, {0xAA, 0xAA, 0xAA}}, {8, {0x55, 0x55, 0x55}}, {14, {0xFF, 0xFF, 0x55}},
               {15, {0xFF, 0xFF, 0xFF}}};
  for (const auto& c : cases) {
    const Rgb got = textColour(c.index);
    EXPECT_EQ(got.r, c.colour.r) << c.index;
    EXPECT_EQ(got.g, c.colour.g) << c.index;
    EXPECT_EQ(got.b, c.colour.b) << c.index;
  }
}

TEST(TextSnapshot, ThePictureOfTheTextScreenReadsBackAsWritten) {
  TempDir dir;
  textScreen.clear();
  for (int i = 0; i < 16; ++i) {
    // Background i goes with foreground 15 - i, so each colour appears once in both roles and the
    // two never match, which would hide the glyph.
    textScreen.setAttribute(uint8_t(i << 4 | (15 - i)));
    textScreen.put(uint8_t(0xB0 + i));
  }
  // Clearing fills with the current attribute, so the normal one has to be restored before the
  // shared screen is cleared at the end.
  textScreen.setAttribute(normalAttribute);
  std::vector<uint8_t> drawn, read;
  drawTextPicture(textScreen, drawn);
  ASSERT_TRUE(writeTextSnapshot(dir.file("text.png")));
  ASSERT_TRUE(readTextSnapshot(dir.file("text.png"), read));
  EXPECT_EQ(read, drawn);
  // The folders in this path do not exist, and the failure must come back as false.
  EXPECT_FALSE(writeTextSnapshot(dir.file("no/such/dir.png")));
  EXPECT_FALSE(readTextSnapshot(dir.file("missing.png"), read));
  textScreen.clear();
}

}  // namespace
