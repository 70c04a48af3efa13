/*
 * Compares the score panel and the stock counter with the same texts and frames drawn by hand at
 * fixed screen places, and checks formatNumber's text forms directly. stockShowing draws its
 * reference on the real screen and clears it first, so a test calls it before the drawing it wants
 * to check. The last test goes through drawFromStock instead, which reaches the counter through
 * the stockCountChanged hook, and uses dealtCount and returnToTitle to follow the hand to its end.
 */
#include "table/score_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/stock.h"
#include "platform/video/graphics.h"
#include "table/layout.h"
#include "table_fixture.h"

namespace {

using ScorePanel = TableTest;

// The rightmost column with ink in the rectangle, or -1.
int rightmostInk(int x1, int y1, int x2, int y2) {
  // Goes from right to left, so the first painted pixel found settles the column and the order of
  // the rows does not matter.
  for (int x = x2; x >= x1; --x) {
    for (int y = y1; y <= y2; ++y) {
      if (screenPixel(x, y) != 0) return x;
    }
  }
  return -1;
}

// The stock as it must look with the counter showing text, drawn by hand.
std::vector<int> stockShowing(const std::string& text, int colour) {
  cleardevice();
  drawCardBack(280, 63);
  setfillstyle(1, 0);
  // Clears a window in the cross-hatching for the digits. The text starts at x 288, left of the
  // window, but its first character is a space for the counts used here, which are below 100.
  bar(292, 68, 306, 76);
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(colour);
  outtextxy(288, 67, text);
  return pixels(280, 63, 308, 105);
}

TEST(FormatNumber, PaddedAndPlainForms) {
  struct Case {
    int value, mode;
    const char* text;
  };
  // Mode 1 pads to three places and lets 1000 to 9999 through whole; beyond that only the last
  // four digits stay, so 12345 reads 2345. Modes 0, 2 and -1 give the plain number.
  const Case cases[] = {
      {0, 1, "  0"},
      {9, 1, "  9"},
      {10, 1, " 10"},
      {99, 1, " 99"},
      {100, 1, "100"},
      {999, 1, "999"},
      {1000, 1, "1000"},
      {9999, 1, "9999"},
      {12345, 1, "2345"},
      {32767, 1, "2767"},
      {10, 0, "10"},
      {-5, 0, "-5"},
      {0, 0, "0"},
      {7, 2, "7"},
      {7, -1, "7"},
      {1000, 0, "1000"},
      {-32768, 0, "-32768"},
      // Not passed by any caller; still a three-place text, and never a broken digit.
      {-5, 1, " -5"},
      {-42, 1, "-42"},
      {-123, 1, "-123"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatNumber(c.value, c.mode), c.text) << c.value << " mode " << c.mode;
  }
}

TEST_F(ScorePanel, FramesAndTextsInTheirColours) {
  drawScorePanel("ANNA", 5, 120, 3, 100, frameColour, highlightColour);
  EXPECT_EQ(countPixels(5, 67, 90, 67, highlightColour), 86);
  EXPECT_EQ(countPixels(5, 104, 90, 104, highlightColour), 86);
  EXPECT_EQ(countPixels(5, 67, 5, 104, highlightColour), 38);
  EXPECT_EQ(countPixels(90, 67, 90, 104, highlightColour), 38);
  EXPECT_EQ(countPixels(6, 68, 89, 68, frameColour), 84);
  EXPECT_EQ(countPixels(89, 68, 89, 103, frameColour), 36);
  // Inside the frames and around them, all text is in highlightColour.
  EXPECT_EQ(countPixels(7, 69, 88, 102, frameColour), 0);
  EXPECT_GT(countPixels(7, 69, 88, 102, highlightColour), 100);
  EXPECT_GT(countPixels(30, 55, 90, 65, highlightColour), 20) << "HAND above the frame";
  EXPECT_GT(countPixels(15, 106, 90, 116, highlightColour), 20) << "PLAY TO below the frame";
  EXPECT_EQ(countPixels(0, 0, 319, 199, white), 0);
}

TEST_F(ScorePanel, ScoresStayRightAlignedUpTo999) {
  int column = -1;
  for (int score : {0, 7, 42, 100, 999}) {
    cleardevice();
    drawScorePanel("ANNA", score, score, 1, 100, frameColour, highlightColour);
    // Column 89 is the inner frame, so the search starts at 88; with it included the frame would
    // be found instead of a digit.
    const int player = rightmostInk(66, 72, 88, 84);
    const int computer = rightmostInk(66, 89, 88, 101);
    // The first score, 0, sets the column that the computer's score and the later scores must
    // meet.
    if (column < 0) column = player;
    EXPECT_EQ(player, column) << "player's score " << score;
    EXPECT_EQ(computer, column) << "computer's score " << score;
  }
}

TEST_F(ScorePanel, HandAndLimitLinesReadTheirNumbers) {
  struct Case {
    int hand, limit;
    const char* handText;
    const char* limitText;
  };
  const Case cases[] = {{1, 100, "HAND 1", "PLAY TO 100"}, {12, 0, "HAND 12", "PLAY TO 0"}};
  for (const Case& c : cases) {
    cleardevice();
    drawScorePanel("ANNA", 0, 0, c.hand, c.limit, frameColour, highlightColour);
    const std::vector<int> drawn = pixels(0, 50, 319, 120);
    cleardevice();
    drawScorePanel("ANNA", 0, 0, 0, 0, frameColour, highlightColour);
    setfillstyle(1, 0);
    // Wipes the two lines of text and leaves the frames, rows 67 to 104, as drawn. The texts
    // written next rely on the text style that drawScorePanel has left set.
    bar(0, 50, 319, 66);
    bar(0, 105, 319, 120);
    setcolor(highlightColour);
    outtextxy(30, 55, c.handText);
    outtextxy(15, 106, c.limitText);
    EXPECT_EQ(drawn, pixels(0, 50, 319, 120)) << c.handText << " / " << c.limitText;
  }
}

TEST_F(ScorePanel, TextsStandAtTheirPlaces) {
  struct Case {
    const char* name;
    int player, computer, hand, limit;
    const char* playerText;
    const char* computerText;
    const char* handText;
    const char* limitText;
  };
  const Case cases[] = {{"ANNA", 7, 120, 3, 100, "  7", "120", "HAND 3", "PLAY TO 100"},
                        {"KAROLINE", 0, 45, 12, 0, "  0", " 45", "HAND 12", "PLAY TO 0"}};
  for (const Case& c : cases) {
    cleardevice();
    drawScorePanel(c.name, c.player, c.computer, c.hand, c.limit, frameColour, highlightColour);
    const std::vector<int> drawn = pixels(0, 0, 319, 199);

    cleardevice();
    setcolor(highlightColour);
    rectangle(5, 67, 90, 104);
    setcolor(frameColour);
    rectangle(6, 68, 89, 103);
    setcolor(highlightColour);
    settextstyle(SMALL_FONT, 0, 4);
    outtextxy(10, 72, c.name);
    outtextxy(10, 89, "COMPUTER");
    outtextxy(68, 72, c.playerText);
    outtextxy(68, 89, c.computerText);
    outtextxy(30, 55, c.handText);
    outtextxy(15, 106, c.limitText);
    EXPECT_EQ(drawn, pixels(0, 0, 319, 199)) << c.name;
  }
}

TEST_F(ScorePanel, StockCounterCountsDownAndTurnsColourAtSeven) {
  struct Case {
    int dealt;
    const char* text;
    int colour;
  };
  // The counter shows 52 less the cards dealt: 45 dealt leaves 7, the first count in frameColour,
  // where 44 leaves 8, still in 15.
  const Case cases[] = {{21, " 31", 15}, {42, " 10", 15},          {43, "  9", 15},
                        {44, "  8", 15}, {45, "  7", frameColour}, {50, "  2", frameColour}};
  for (const Case& c : cases) {
    const std::vector<int> expected = stockShowing(c.text, c.colour);
    cleardevice();
    drawCardBack(280, 63);
    drawStockCounter(20);  // the previous count, to be cleared
    drawStockCounter(c.dealt);
    EXPECT_EQ(pixels(280, 63, 308, 105), expected) << "dealt " << c.dealt;
  }
}

TEST_F(ScorePanel, StockDrawsShowTheCounterFromTheDealOn) {
  ASSERT_EQ(stockCountChanged, &drawStockCounter) << "the stock is wired to the counter";
  stockExhausted = nullptr;
  const std::vector<int> showing31 = stockShowing(" 31", 15);
  const std::vector<int> showing2 = stockShowing("  2", frameColour);

  cleardevice();
  drawCardBack(280, 63);
  const std::vector<int> untouched = pixels(280, 63, 308, 105);
  newDeck();
  for (int n = 1; n <= 20; ++n) drawFromStock();
  EXPECT_EQ(pixels(280, 63, 308, 105), untouched) << "no counter during the first 20 cards";
  drawFromStock();
  EXPECT_EQ(pixels(280, 63, 308, 105), showing31) << "the turned-up card shows 31";
  while (dealtCount < 50) drawFromStock();
  EXPECT_EQ(pixels(280, 63, 308, 105), showing2);
  // Reset first so that a true seen afterwards comes from the 51st draw. That draw must not pass
  // its count on to the screen: 52 - 51 would show 1, but the 2 from the 50th has to stay.
  returnToTitle = false;
  drawFromStock();
  EXPECT_TRUE(returnToTitle) << "the 51st card ends the hand";
  EXPECT_EQ(pixels(280, 63, 308, 105), showing2) << "the counter never shows 1";
}

}  // namespace
