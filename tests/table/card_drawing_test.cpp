/*
 * Checks the card drawing pixel by pixel: cards, meld marks, suit pictures, the card back, the
 * table labels and the knock card. drawCard gets only rank and suit as arguments; place and marks
 * come from the globals cardX, cardY, playerHand and computerHand, so a test sets these before it
 * draws. Places given to drawCard and drawCardFace are design coordinates, while the checks count
 * screen pixels, so design (64, 220) is looked for at (32, 125). Where a picture is compared with
 * one drawn by hand, the first is saved with pixels() before cleardevice wipes the screen.
 */
#include "table/card_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video/graphics.h"
#include "table/layout.h"
#include "table_fixture.h"

namespace {

using CardDrawing = TableTest;

// The smallest rectangle holding every pixel that is not background.
ScreenRect paintedArea() {
  // Starts inside out, so the first painted pixel sets all four edges through min and max. On a
  // blank screen the rectangle comes back as it started, with x2 and y2 at -1.
  ScreenRect r = {screenWidth, screenHeight, -1, -1};
  for (int y = 0; y < screenHeight; ++y) {
    for (int x = 0; x < screenWidth; ++x) {
      if (screenPixel(x, y) == 0) continue;
      r = {std::min(r.x1, x), std::min(r.y1, y), std::max(r.x2, x), std::max(r.y2, y)};
    }
  }
  return r;
}

// One character a column of a screen row: '.' background, 'h' highlight, 'f' frame, 'w' white.
std::string rowText(int row) {
  std::string text;
  for (int x = 0; x < screenWidth; ++x) text += ".hfw"[screenPixel(x, row)];
  return text;
}

// The expected mark row from one pair of characters a slot, slots apart by spaces: the
// card's bar, then the three columns of the gap after it. Slots not given have no mark.
std::string markRow(const std::string& slots) {
  std::string pairs;
  for (char c : slots) {
    if (c != ' ') pairs += c;
  }
  // Pads to two characters for each of ten slots: "hh hh h." gives six, and the other fourteen
  // become dots. Anything past the tenth pair would be cut off.
  pairs.resize(20, '.');
  std::string text;
  for (int k = 0; k < 10; ++k) {
    text += std::string(cardWidth, pairs[2 * k]) + std::string(3, pairs[2 * k + 1]);
  }
  return text;
}

// Draws slots 1 to 10 of a hand; entry 0 is not used. drawCard is not told which hand the card is
// from, so the hand must already stand in playerHand or computerHand, and designY must be that
// hand's row, for the run and set marks to appear.
void drawRow(const Hand& hand, int designY) {
  cardY = designY;
  for (int k = 1; k <= 10; ++k) {
    cardX = slotX(k);
    drawCard(hand[k].rank, hand[k].suit);
  }
}

// The card is alone on the screen each time. paintedArea spans everything drawn, so a stray pixel
// or a mark beside the card fails the test just as a misplaced card does.
TEST_F(CardDrawing, CardCoversExactlyItsPlace) {
  struct Case {
    int x, y;  // design
    ScreenRect screen;
  };
  std::vector<Case> cases;
  for (int k = 1; k <= 10; ++k) {
    const int sx = 32 * (k - 1);
    cases.push_back({64 * (k - 1), 220, {sx, 125, sx + 28, 167}});
    cases.push_back({64 * (k - 1), 12, {sx, 7, sx + 28, 49}});
  }
  cases.push_back({260, 110, {130, 63, 158, 105}});
  cases.push_back({400, 110, {200, 63, 228, 105}});
  cases.push_back({480, 110, {240, 63, 268, 105}});
  cases.push_back({561, 110, {280, 63, 308, 105}});  // odd design x halves down
  for (const Case& c : cases) {
    cleardevice();
    cardX = c.x;
    cardY = c.y;
    drawCard(13, spades);
    const ScreenRect r = paintedArea();
    EXPECT_EQ(r.x1, c.screen.x1) << c.x << "," << c.y;
    EXPECT_EQ(r.y1, c.screen.y1) << c.x << "," << c.y;
    EXPECT_EQ(r.x2, c.screen.x2) << c.x << "," << c.y;
    EXPECT_EQ(r.y2, c.screen.y2) << c.x << "," << c.y;
    EXPECT_EQ(screenPixel(r.x1, r.y1), white);
    EXPECT_EQ(screenPixel(r.x2, r.y2), white);
  }
}

TEST_F(CardDrawing, RedSuitsInTheColourPassedBlackSuitsInBlack) {
  struct Case {
    int suit;
    int colour;  // the colour of letter and picture
  };
  const Case cases[] = {{hearts, frameColour}, {diamonds, frameColour}, {clubs, 0}, {spades, 0}};
  for (const Case& c : cases) {
    for (int colourPassed : {frameColour, highlightColour}) {
      cleardevice();
      drawCardFace(0, 220, 5, c.suit, colourPassed, suitPictures);
      // A nonzero colour in the table only marks the suit as red. Hearts with highlightColour
      // passed must be in highlightColour with no 0 among it; clubs with the same call stay 0 and
      // must show no highlightColour.
      const int expected = c.colour == 0 ? 0 : colourPassed;
      const int other = expected == 0 ? colourPassed : 0;
      // Letter rows, then the picture: all ink in the suit's colour, none in the other.
      EXPECT_GT(countPixels(0, 125, 28, 145, expected), 10) << "letter, suit " << c.suit;
      EXPECT_EQ(countPixels(0, 125, 28, 145, other), 0) << "letter, suit " << c.suit;
      EXPECT_GT(countPixels(8, 149, 20, 159, expected), 40) << "picture, suit " << c.suit;
      EXPECT_EQ(countPixels(8, 149, 20, 159, other), 0) << "picture, suit " << c.suit;
      // The fill stays inside the picture.
      EXPECT_EQ(countPixels(0, 146, 28, 148, expected), 0) << "suit " << c.suit;
      // 0 is also the background colour, but this strip lies within the card's white face, so a
      // count above zero can only be ink that has run out of picture rows 149 to 159.
      EXPECT_EQ(countPixels(0, 160, 28, 167, expected), 0) << "suit " << c.suit;
    }
  }
}

TEST_F(CardDrawing, SuitPicturesHaveTheirShapes) {
  // Picture pixels of a card at screen (0, 125): the picture is stamped at (8, 149).
  auto ink = [](int col, int row) { return screenPixel(8 + col, 149 + row) != white; };
  const int suits[] = {hearts, diamonds, clubs, spades};
  for (int suit : suits) {
    cleardevice();
    drawCardFace(0, 220, 2, suit, frameColour, suitPictures);
    for (int row = 0; row < 11; ++row) {
      for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(ink(col, row), ink(12 - col, row)) << "symmetric, suit " << suit;
      }
    }
    if (suit == diamonds) {
      // The filled rhombus with corners (6, 0), (1, 5), (6, 10), (11, 5).
      for (int row = 0; row < 11; ++row) {
        for (int col = 0; col < 13; ++col) {
          // Distance from the centre (6, 5) in steps along rows and columns: row 0 allows only
          // column 6, row 5 allows columns 1 to 11.
          EXPECT_EQ(ink(col, row), std::abs(col - 6) + std::abs(row - 5) <= 5) << col << "," << row;
        }
      }
    }
    if (suit == hearts) {
      EXPECT_TRUE(ink(6, 9)) << "the point at the bottom";
      EXPECT_FALSE(ink(6, 10));
      EXPECT_FALSE(ink(0, 3)) << "outermost lobe points taken off";
      EXPECT_TRUE(ink(1, 3));
      EXPECT_FALSE(ink(6, 0)) << "the notch between the lobes";
    }
    if (suit == spades) {
      EXPECT_TRUE(ink(6, 0)) << "the tip";
      EXPECT_FALSE(ink(5, 0));
      EXPECT_TRUE(ink(3, 9)) << "the foot";
      EXPECT_FALSE(ink(6, 10));
    }
    if (suit == clubs) {
      EXPECT_TRUE(ink(6, 0)) << "the top leaf, cut by the capture";
      EXPECT_TRUE(ink(0, 4)) << "the side leaves";
      EXPECT_TRUE(ink(6, 7)) << "the stem";
      EXPECT_TRUE(ink(3, 8)) << "the foot";
      EXPECT_FALSE(ink(0, 7));
    }
  }
}

TEST_F(CardDrawing, BuildingThePicturesLeavesTheScratchAreaBlack) {
  // Fills the screen with a colour other than 0 first; on a cleared screen the black that
  // buildSuitPictures leaves behind could not be told from the background.
  setfillstyle(1, 2);
  bar(0, 0, 319, 199);
  buildSuitPictures();
  EXPECT_EQ(countPixels(20, 30, 79, 76, 0), 60 * 47);
  EXPECT_EQ(countPixels(0, 0, 319, 199, 0), 60 * 47) << "nothing outside the scratch area";
  const unsigned size = imagesize(42, 43, 54, 53);
  EXPECT_EQ(suitPictures.diamond.size(), size);
  EXPECT_EQ(suitPictures.heart.size(), size);
  EXPECT_EQ(suitPictures.club.size(), size);
  EXPECT_EQ(suitPictures.spade.size(), size);
}

TEST_F(CardDrawing, RankLettersAreBoldAtTheirPlaces) {
  // Each card's top rows against the letters drawn by hand: four copies one pixel apart,
  // a ten's "1" three pixels to the left and its "0" at sx+13..14.
  struct Case {
    int rank;
    const char* letter;
    int x;  // left copy, from the card's left edge
  };
  const Case cases[] = {{1, "A", 9},  {2, "2", 9},  {9, "9", 9},  {10, "1", 6},
                        {11, "J", 9}, {12, "Q", 9}, {13, "K", 9}, {0, "0", 9}};
  for (const Case& c : cases) {
    cleardevice();
    drawCardFace(64, 220, c.rank, spades, frameColour, suitPictures);
    // Stops at row 148, just above the suit picture, since the card drawn by hand below has
    // letters only.
    const std::vector<int> drawn = pixels(32, 125, 60, 148);

    cleardevice();
    setfillstyle(1, 15);
    bar(32, 125, 60, 167);
    setcolor(0);
    settextstyle(SMALL_FONT, 0, 7);
    for (int dx : {0, 1}) {
      for (int dy : {0, 1}) outtextxy(32 + c.x + dx, 125 + dy, c.letter);
    }
    if (c.rank == 10) {
      for (int dx : {13, 14}) {
        for (int dy : {0, 1}) outtextxy(32 + dx, 125 + dy, "0");
      }
    }
    EXPECT_EQ(drawn, pixels(32, 125, 60, 148)) << "rank " << c.rank;
  }
}

TEST_F(CardDrawing, OtherSuitsGetNoPicture) {
  for (int suit : {32, 0, 2, 7}) {
    cleardevice();
    drawCardFace(0, 220, 0, suit, frameColour, suitPictures);
    EXPECT_EQ(countPixels(0, 146, 28, 167, white), 29 * 22) << "suit " << suit;
  }
  cleardevice();
  // frameColour is passed, yet the letter must be black: a suit that is neither hearts nor
  // diamonds does not take the colour passed.
  drawCardFace(0, 220, 0, 32, frameColour, suitPictures);
  EXPECT_GT(countPixels(0, 125, 28, 145, 0), 10) << "a black 0";
  EXPECT_EQ(countPixels(0, 125, 28, 145, frameColour), 0);
}

TEST_F(CardDrawing, CardFaceBeforeThePicturesAreBuiltHasNoPicture) {
  const SuitPictures none;
  drawCardFace(0, 220, 5, hearts, frameColour, none);
  EXPECT_EQ(countPixels(0, 146, 28, 167, white), 29 * 22);
}

TEST_F(CardDrawing, MeldMarksBandRunsAndSets) {
  struct Case {
    const char* cards;
    const char* tags;
    const char* marks;  // per slot: the card's bar, the gap after it
  };
  // Tag 1 gives highlight bars, 3 and 4 frame colour, 2 white and 0 none. The second character of
  // a pair tells whether the bar runs on over the gap. In the second case 5S, 4S and 3S are
  // joined, but 3S is followed by 9D, so its gap stays open though both have tag 1. In KS KD KC KH
  // with tags 3334 the rank goes on but the tag changes, which also ends the bar.
  const Case cases[] = {
      {"9H 8H 7H KS KD KC TD 4C 3S 2C", "1113330000", "hh hh h. ff ff f."},
      {"5S 4S 3S 9D 8D 7D KC QH 2C AD", "1111110000", "hh hh h. hh hh h."},
      {"KS KD KC QS QH QD 9C 7H 3S 2C", "3333330000", "ff ff f. ff ff f."},
      {"8S 8H 8D 8C 5H 4H 3H KC 9D 2S", "4444111000", "ff ff ff f. hh hh h."},
      // A run's bar needs the next lower rank of its suit, a set's the same rank and tag.
      {"9H 8H 6H KC QC JC 5D 4D 3S 2C", "1113330000", "hh h. h. f. f. f."},
      {"6S 5S 4S 3H 2H AH KC QD 9C 7D", "1111110000", "hh hh h. hh hh h."},
      {"7H 8H 9H KS KD KC TD 4C 3S 2C", "1113330000", "h. h. h. ff ff f."},
      {"KS KD KC KH 9C 7H 5D 4C 3S 2C", "3334000000", "ff ff f. f."},
      {"9H 8H 7H 6H KC QC JC 4D 3S 2C", "1112000000", "hh hh h. w."},
      // Slot 10 joins slot 11, the bar running off the screen's edge.
      {"JH TH 9H KS KD KC 7S 6S 5S 4S 3S", "11133311111", "hh hh h. ff ff f. hh hh hh hh"},
      {"9H 8H 7H KS KD KC TD 4C 3S 2C", "0000000000", ""},
  };
  struct Row {
    Hand* hand;
    int designY;
    int top, bottom;  // screen rows of the marks
  };
  const Row rows[] = {{&playerHand, playerRowY, 121, 122}, {&computerHand, computerRowY, 52, 53}};
  for (const Row& row : rows) {
    for (const Case& c : cases) {
      cleardevice();
      playerHand = Hand{};
      computerHand = Hand{};
      *row.hand = taggedHand(c.cards, c.tags);
      drawRow(*row.hand, row.designY);
      const std::string expected = markRow(c.marks);
      const std::string where =
          std::string(c.cards) + " / " + c.tags + " at " + std::to_string(row.designY);
      EXPECT_EQ(rowText(row.top), expected) << where;
      EXPECT_EQ(rowText(row.bottom), expected) << where;
      EXPECT_EQ(rowText(row.top - 1), markRow("")) << where;
      EXPECT_EQ(rowText(row.bottom + 1), markRow("")) << where;
    }
  }
}

// A run or set mark needs the row's exact design y, 220 or 12, and the drawn card must be the one
// held in the slot under cardX.
TEST_F(CardDrawing, RunAndSetMarksOnlyOnTheHandRows) {
  playerHand = taggedHand("7C 6C 5C KS KC QS 9S 8S 3S 2C", "1113330000");
  computerHand = playerHand;
  struct Case {
    int x, y;
    const char* card;
    bool marked;
  };
  // Design x 64 to 127 belongs to slot 2, which holds 6C: 127 / 64 + 1 is 2, while 128 gives slot
  // 3, which holds 5C, so 6C is unmarked there. 5C drawn at 64 stays unmarked too, although slot 3
  // has it tagged.
  const Case cases[] = {
      {64, 220, "6C", true},   {64, 12, "6C", true},  {64, 219, "6C", false},
      {64, 221, "6C", false},  {64, 11, "6C", false}, {64, 13, "6C", false},
      {64, 110, "6C", false},  {64, 0, "6C", false},  {64, 220, "5C", false},
      {64, 12, "7C", false},   {65, 220, "6C", true}, {127, 220, "6C", true},
      {128, 220, "6C", false},
  };
  for (const Case& c : cases) {
    cleardevice();
    cardX = c.x;
    cardY = c.y;
    const Card card = notation::cardFrom(c.card);
    drawCard(card.rank, card.suit);
    EXPECT_EQ(countPixels(0, 0, 319, 199, highlightColour) > 0, c.marked)
        << c.card << " at " << c.x << "," << c.y;
    EXPECT_EQ(countPixels(0, 0, 319, 199, frameColour), 0);
  }
}

// Tag 2 in slot 5 is found by x alone: a card drawn at design x 256 or 260 gets the white bar
// whatever its rank and row, unlike run and set marks. The hand holding the slot decides the side:
// above the card for the player's, below it for the computer's.
TEST_F(CardDrawing, LaidOffSlotGetsAWhiteBarWhereverItsXIsDrawn) {
  struct Case {
    bool playersSlot;  // else the computer's
    int x, y;          // design place drawn
    const char* card;
    int top, bottom;  // screen rows of the white bar
  };
  const Case cases[] = {
      {true, 256, 220, "4C", 121, 122},  // the slot's own card
      {true, 256, 220, "KH", 121, 122},  // another card
      {true, 260, 110, "KH", 58, 59},    // the drawn card's place is over slot 5
      {true, 256, 12, "KH", 2, 3},       // the computer's row
      {false, 256, 12, "4C", 52, 53},    {false, 256, 220, "KH", 170, 172},
      {false, 260, 110, "KH", 108, 109},
  };
  for (const Case& c : cases) {
    cleardevice();
    Hand hand = taggedHand("9H 8H 7H 6H 4C KC QC 4D 3S 2C", "1111200000");
    playerHand = c.playersSlot ? hand : Hand{};
    computerHand = c.playersSlot ? Hand{} : hand;
    cardX = c.x;
    cardY = c.y;
    const Card card = notation::cardFrom(c.card);
    drawCard(card.rank, card.suit);
    const int left = c.x / 2, right = (c.x + 56) / 2;
    const std::string where =
        std::string(c.card) + " at " + std::to_string(c.x) + "," + std::to_string(c.y);
    for (int row = c.top; row <= c.bottom; ++row) {
      EXPECT_EQ(countPixels(left, row, right, row, white), right - left + 1) << where;
    }
    EXPECT_EQ(countPixels(left, c.top - 1, right, c.top - 1, white) == 0,
              c.top - 1 < screenY(c.y) || c.top - 1 > screenY(c.y) + 42)
        << where << ": nothing above the bar outside the card";
    EXPECT_EQ(countPixels(0, 0, 319, 199, highlightColour), 0) << where;
  }
}

TEST_F(CardDrawing, CardBackIsCrossHatchedInItsFrame) {
  drawCardBack(280, 63);
  const ScreenRect r = paintedArea();
  EXPECT_EQ(r.x1, 280);
  EXPECT_EQ(r.y1, 63);
  EXPECT_EQ(r.x2, 308);
  EXPECT_EQ(r.y2, 105);
  EXPECT_EQ(countPixels(280, 63, 308, 63, highlightColour), 29);
  EXPECT_EQ(countPixels(280, 105, 308, 105, highlightColour), 29);
  EXPECT_EQ(countPixels(280, 63, 280, 105, highlightColour), 43);
  EXPECT_EQ(countPixels(308, 63, 308, 105, highlightColour), 43);
  // Inside, an X in every 8x8 cell: two pixels in each row of a cell.
  for (int y = 64; y <= 104; ++y) {
    // Columns 288 to 295 are the second cell from the left. With an even cell width the two
    // strokes of an X pass each other without sharing a pixel, so there are two in each row, even
    // at the crossing.
    EXPECT_EQ(countPixels(288, y, 295, y, highlightColour), 2) << "row " << y;
  }
  EXPECT_EQ(countPixels(281, 64, 307, 104, frameColour) + countPixels(281, 64, 307, 104, white), 0);
}

TEST_F(CardDrawing, TableLabelsStandUnderTheMiddleRow) {
  drawTableLabels();
  const std::vector<int> drawn = pixels(0, 0, 319, 199);
  const ScreenRect painted = paintedArea();
  EXPECT_GT(painted.y1, 105) << "clear of the cards";
  EXPECT_LT(painted.y2, 121) << "clear of the player's marks";

  cleardevice();
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(highlightColour);
  outtextxy(200, 108, "KNOCK");
  outtextxy(245, 108, "PILE");
  outtextxy(283, 108, "DECK");
  EXPECT_EQ(drawn, pixels(0, 0, 319, 199));
}

TEST_F(CardDrawing, KnockCardForms) {
  struct Case {
    bool oklahoma, knocking;
    const char* upcard;
    int rank, suit;    // the face expected, or rank -1 for the white card with text
    const char* text;  // for the white card: what it reads
    int textX;         // where its first copy is drawn
    bool doubleFrame;
  };
  // Without oklahoma the upcard plays no part: knocking gives 10, otherwise 0, on a plain white
  // card. With it, the face is the upcard itself while knocking and a 0 otherwise. A spade upcard
  // adds the double frame in either state; for KS the 0 keeps the spade, for 7H it has suit 32 and
  // so no picture.
  const Case cases[] = {
      {false, true, "7H", -1, 0, "10", 207, false}, {false, true, "6S", -1, 0, "10", 207, false},
      {false, false, "7H", -1, 0, "0", 210, false}, {true, true, "7H", 7, hearts, "", 0, false},
      {true, true, "QS", 12, spades, "", 0, true},  {true, false, "7H", 0, 32, "", 0, false},
      {true, false, "KS", 0, spades, "", 0, true},
  };
  for (const Case& c : cases) {
    const std::string where =
        std::string(c.upcard) + (c.oklahoma ? " oklahoma" : "") + (c.knocking ? " knocking" : "");
    // What the knock card must look like, drawn by hand.
    cleardevice();
    if (c.rank >= 0) {
      drawCardFace(400, 110, c.rank, c.suit, frameColour, suitPictures);
    } else {
      setfillstyle(1, 15);
      bar(200, 63, 228, 105);
      setcolor(frameColour);
      settextstyle(SMALL_FONT, 0, 7);
      const std::string text = c.text;
      for (std::size_t i = 0; i < text.size(); ++i) {
        for (int dx : {0, 1}) {
          // The digits stand six pixels apart, so "10" has its 1 at 207 and its 0 at 213, each in
          // four copies one pixel apart. They start at row 64, one lower in the card than
          // drawCardFace puts a letter.
          for (int dy : {1, 2}) outtextxy(c.textX + 6 * int(i) + dx, 63 + dy, text.substr(i, 1));
        }
      }
    }
    if (c.doubleFrame) {
      setcolor(0);
      rectangle(201, 64, 227, 104);
      setcolor(frameColour);
      rectangle(200, 63, 228, 105);
      // This rectangle lies one pixel outside the card on each side, which is why the limits
      // checked below are 199, 62, 229 and 106 rather than the card's own edges.
      rectangle(199, 62, 229, 106);
    }
    const std::vector<int> expected = pixels(190, 55, 240, 115);

    cleardevice();
    oklahoma = c.oklahoma;
    knocking = c.knocking;
    // Zeroed so that 400 and 110 found afterwards must have been set by drawKnockCard; this is
    // checked for oklahoma only.
    cardX = cardY = 0;
    const Card upcard = notation::cardFrom(c.upcard);
    drawKnockCard(upcard.rank, upcard.suit);
    EXPECT_EQ(pixels(190, 55, 240, 115), expected) << where;
    const ScreenRect painted = paintedArea();
    EXPECT_GE(painted.x1, 199) << where << ": nothing outside the knock place";
    EXPECT_GE(painted.y1, 62) << where;
    EXPECT_LE(painted.x2, 229) << where;
    EXPECT_LE(painted.y2, 106) << where;
    if (c.oklahoma) {
      EXPECT_EQ(cardX, 400) << where;
      EXPECT_EQ(cardY, 110) << where;
    }
  }
}

}  // namespace
