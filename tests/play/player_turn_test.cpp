// The player's turn under queued script steps: the pick and discard polls, undo,
// the gin test, the knock offer and the hints.
#include "play/player_turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "cards/stock.h"
#include "play/discard_choice.h"
#include "play/unmatched.h"
#include "play_fixture.h"
#include "support/program_match.h"
#include "table/score_panel.h"

namespace {

using notation::textOf;

// A hand with 7 points of deadwood once KC goes: runs and sets, then KC 3C 2D AS.
constexpr const char* knockHand = "9H 8H 7H 5S 5D 5C KC 3C 2D AS";
// Nothing of it lays off on the hand above; 76 points of deadwood.
constexpr const char* computerCards = "KH QD JS 9C 8D 7S 6C 4D 2S QC";

// Most tests drive discardPhase alone with a card already in hand; those about the pick or several
// turns use playTurns. setTable deals first, which sets knockLimit and clears playToGin and
// returnToTitle, so a test must choose its own values after that call.
class Turn : public PlayTest {
 protected:
  void freshStart() override {
    PlayTest::freshStart();
    knocking = true;
  }
  // Runs playTurns under the script; the script runs out while the turn still polls.
  static void playUnder(const std::string& script) { runUnder(script, playTurns); }
};

// The places lie on the pile, on the message line, on the first hand card and at the top of the
// screen. Wherever the pointer rests, the key decides: key k picks slot k, and 0 picks slot 10.
TEST_F(Turn, KeysChooseTheirSlotWhereverThePointerIs) {
  const char keys[] = "1234567890";
  const int places[][2] = {{500, 80}, {300, 190}, {40, 150}, {620, 10}};
  for (int k = 1; k <= 10; ++k) {
    for (const auto& place : places) {
      setTable("KS QD JC 9H 8S 7D 6C 4H 3S 2D", computerCards, "5H");
      // A limit of 0 rules out the knock offer, so the discard ends the phase without a further
      // answer.
      knockLimit = 0;
      holdDrawnCard("AC", true);
      // The text is taken before the run, because the drawn card then enters the hand and the
      // slots change.
      const std::string old = textOf(playerHand[k]);
      const std::string at = std::to_string(place[0]) + " " + std::to_string(place[1]);
      // The pointer is moved to the same place before and after the key, so no step in between
      // takes it away.
      const std::string script = "move " + at + "\nkey " + keys[k - 1] + "\nmove " + at + "\n";
      EXPECT_TRUE(runUnder(script, discardPhase)) << "key " << keys[k - 1] << " at " << at;
      EXPECT_EQ(pileTop(), old) << "key " << keys[k - 1] << " at " << at;
      EXPECT_NE(slotOf("AC"), 0);
      EXPECT_EQ(discardCount, 2);
      EXPECT_FALSE(fromStock);
    }
  }
}

// Slot 2 begins at 64 + 1 = 65 and its last good x is 64 + 56 = 120. A press at 123 still belongs
// to the slot but lies outside its HitBox, so it chooses nothing. Slot 10 spans 577 to 632.
TEST_F(Turn, PressesChooseAHandCardOnlyInsideIt) {
  struct Case {
    int x;
    int slot;  // 0: nothing, the key D then discards the drawn card
  };
  // Slot k takes presses at pointer x 64(k-1)+1 .. 64(k-1)+59, but its HitBox ends at
  // 64(k-1)+56: a press released in place past that is cancelled.
  const Case cases[] = {{1, 1},   {56, 1},  {57, 0},   {59, 0},   {0, 0},   {60, 0},
                        {63, 0},  {64, 0},  {65, 2},   {120, 2},  {123, 0}, {124, 0},
                        {128, 0}, {129, 3}, {577, 10}, {632, 10}, {633, 0}};
  for (const Case& c : cases) {
    setTable("KS QD JC 9H 8S 7D 6C 4H 3S 2D", computerCards, "5H");
    knockLimit = 0;
    holdDrawnCard("AC", true);
    const std::string expected = c.slot > 0 ? textOf(playerHand[c.slot]) : "AC";
    const std::string x = std::to_string(c.x);
    // The D at the end is a fallback: if the click chose a card the phase is over by then, and if
    // not, the drawn AC goes on the pile. The top of the pile thus tells the two apart.
    const std::string script =
        "click " + x + " 150\nmove " + x + " 150\nmove 10 10\nkey D\nmove 10 10\n";
    EXPECT_TRUE(runUnder(script, discardPhase)) << "x " << c.x;
    EXPECT_EQ(pileTop(), expected) << "x " << c.x;
  }
}

TEST_F(Turn, ARowOfTheHandSpansRows126To169) {
  // Presses are taken on rows 126..169, but the HitBox ends at row 167.
  const int rows[][2] = {{125, 0}, {126, 1}, {167, 1}, {168, 0}, {169, 0}, {170, 0}};
  // The second number is a flag: 1 when a press on that row takes the card in slot 1, 0 when the
  // drawn card is left to go by D.
  for (const auto& row : rows) {
    setTable("KS QD JC 9H 8S 7D 6C 4H 3S 2D", computerCards, "5H");
    knockLimit = 0;
    holdDrawnCard("AC", true);
    const std::string y = std::to_string(row[0]);
    runUnder("click 30 " + y + "\nmove 10 10\nmove 10 10\nkey D\nmove 10 10\n", discardPhase);
    EXPECT_EQ(pileTop(), row[1] ? "KS" : "AC") << "row " << row[0];
  }
}

// Frames and texts drawn by hand on an empty screen.
void drawByHand(const std::vector<std::array<int, 5>>& frames, const std::vector<Text>& texts) {
  // This wipes the screen, so whatever the code under test has drawn must be captured before the
  // call.
  cleardevice();
  // The numbers of a frame are its left, top, right and bottom edges in screen pixels, then its
  // colour.
  for (const auto& f : frames) frame(f[0], f[1], f[2], f[3], f[4]);
  drawTexts(texts);
}

// The strip covers 32 rows of 320 pixels: the slot digits at the top and the message line with its
// boxes below.
std::vector<int> messageArea() { return pixels(0, 168, 319, 199); }

// The deck is not given a card back, so after a stock draw the places that would undo a pile take
// must be dead. If one of them worked, the turn would be back at the pick with its QUIT button.
TEST_F(Turn, AStockDrawOffersNoUndoAndTakesAwayTheQuitButton) {
  setTable(knockHand, computerCards, "5H");
  knockLimit = 0;
  // The key U, the undo box's place and the drawn card's right edge do nothing.
  playUnder(
      "move 10 10\nkey D\nmove 10 10\nkey U\nmove 10 10\nclick 430 187\n"
      "move 10 10\nclick 317 80\nmove 10 10\n");
  EXPECT_TRUE(fromStock);
  EXPECT_EQ(discardCount, 1);
  EXPECT_EQ(pileTop(), "5H");
  // Twenty hand cards and one pile card were out; the draw makes 22.
  EXPECT_EQ(dealtCount, 22);
  EXPECT_EQ(dealtCards[drawnCard.rank][drawnCard.suit], 1);
  EXPECT_EQ(countPixels(274, 171, 319, 191, frameColour), 0) << "no QUIT button";
  EXPECT_EQ(countPixels(274, 171, 319, 191, white), 0) << "no QUIT button";
  // The digits sit 32 pixels apart under the slots, from x 13 for slot 1 to 13 + 9 * 32 = 301 for
  // slot 10.
  const std::vector<int> shown = messageArea();
  drawByHand({{129, 181, 193, 194, frameColour}}, {{"DISCARD FROM HAND, OR DRAWN CARD", 1, 182, 15},
                                                   {"D", 132, 182, highlightColour},
                                                   {"1", 13, 168, highlightColour},
                                                   {"2", 45, 168, highlightColour},
                                                   {"3", 77, 168, highlightColour},
                                                   {"4", 109, 168, highlightColour},
                                                   {"5", 141, 168, highlightColour},
                                                   {"6", 173, 168, highlightColour},
                                                   {"7", 205, 168, highlightColour},
                                                   {"8", 237, 168, highlightColour},
                                                   {"9", 269, 168, highlightColour},
                                                   {"0", 301, 168, highlightColour}});
  EXPECT_EQ(shown, messageArea());
}

// Three runs from the same table: the take alone with its message, the take undone by the key, and
// the take undone by the box and then repeated.
TEST_F(Turn, APileTakeShowsUndoAndUndoPutsTheCardBack) {
  setTable(knockHand, computerCards, "4S 5H");
  knockLimit = 0;
  // setTable arranges the same cards the same way each time, so these copies also serve for the
  // second run below.
  const Hand computerBefore = computerHand;
  const Hand playerBefore = playerHand;
  playUnder("move 10 10\nkey P\nmove 10 10\n");
  EXPECT_FALSE(fromStock);
  EXPECT_EQ(textOf(drawnCard), "5H");
  EXPECT_EQ(discardCount, 1);
  const std::vector<int> shown = messageArea();
  drawByHand({{111, 181, 175, 194, frameColour}, {201, 181, 229, 194, frameColour}},
             {{"DISCARD FROM HAND, DRAWN CARD, OR UNDO CARD DRAWN", 1, 182, 15},
              {"D", 114, 182, highlightColour},
              {"U", 204, 182, highlightColour}});
  // The expected picture lacks the digits, so rows 168 to 180 are blanked here, and the same 13
  // rows are cut from both captures before they are compared.
  setfillstyle(1, 0);
  bar(0, 168, 319, 180);
  std::vector<int> expected = messageArea();
  // The slot digits are checked with a stock draw; here only the message line.
  std::vector<int> shownLine(shown.begin() + 13 * 320, shown.end());
  std::vector<int> expectedLine(expected.begin() + 13 * 320, expected.end());
  EXPECT_EQ(shownLine, expectedLine);

  // Undo, then take the same card again: the computer never moved.
  setTable(knockHand, computerCards, "4S 5H");
  knockLimit = 0;
  playUnder("move 10 10\nkey P\nmove 10 10\nkey U\nmove 10 10\n");
  EXPECT_EQ(discardCount, 2);
  EXPECT_EQ(pileTop(), "5H");
  EXPECT_EQ(textOf(computerHand), textOf(computerBefore));
  EXPECT_EQ(textOf(playerHand), textOf(playerBefore));
  // An undo leads back to the player's pick. If it counted as a finished turn, the computer would
  // have played and this would no longer be 0.
  EXPECT_EQ(computerTurns, 0);
  EXPECT_EQ(countPixels(275, 174, 318, 188, frameColour) > 0, true) << "the QUIT button is back";

  setTable(knockHand, computerCards, "4S 5H");
  knockLimit = 0;
  // The click at 430 is screen x 215, inside the UNDO box from 201 to 229. The second P must then
  // find the 5H on the pile again.
  playUnder(
      "move 10 10\nkey P\nmove 10 10\nclick 430 187\nmove 10 10\nmove 10 10\nkey P\n"
      "move 10 10\n");
  EXPECT_EQ(textOf(drawnCard), "5H");
  EXPECT_EQ(discardCount, 1) << "taken again after an undo by the UNDO box";
  EXPECT_EQ(computerTurns, 0);
}

// Each choice has two places, the cards themselves and a box in the message line. The cases take
// opposite corners of each place and points one unit outside: the pile answers from 481 to 538, so
// 480 and 539 do nothing.
TEST_F(Turn, PressesPickThePileOrTheStockOnlyInsideTheirPlaces) {
  const struct {
    int x, y;  // driver units
    const char* picks;
  } cases[] = {
      {481, 63, "pile"},  {538, 106, "pile"}, {480, 80, "none"},   {539, 80, "none"},
      {500, 62, "none"},  {500, 107, "none"}, {443, 182, "pile"},  {495, 193, "pile"},
      {442, 187, "none"}, {496, 187, "none"}, {561, 63, "stock"},  {618, 106, "stock"},
      {560, 80, "none"},  {619, 80, "none"},  {253, 187, "stock"}, {307, 187, "stock"},
      {252, 187, "none"}, {308, 187, "none"},
  };
  for (const auto& c : cases) {
    setTable(knockHand, computerCards, "4S 5H");
    knockLimit = 0;
    const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
    playUnder("move 10 10\nclick " + at + "\nmove 10 10\n");
    // The table starts with two pile cards and 22 cards out. A pile take lowers the first number
    // to 1, a stock draw raises the second to 23, and with neither no pick was made.
    const char* picked = discardCount == 1 ? "pile" : dealtCount == 23 ? "stock" : "none";
    EXPECT_STREQ(picked, c.picks) << "press at " << at;
    if (std::string(c.picks) == "pile") {
      EXPECT_EQ(textOf(drawnCard), "5H") << at;
    }
    if (std::string(c.picks) == "stock") {
      EXPECT_TRUE(fromStock) << at;
    }
  }
}

TEST_F(Turn, TakingTheOnlyPileCardLeavesItsPlaceBlack) {
  setTable(knockHand, computerCards, "5H");
  knockLimit = 0;
  // A press on the empty pile that leaves it restores the frame in black.
  playUnder("move 10 10\nkey P\nmove 10 10\nmove 500 80\ndown\nmove 500 150\nup\nmove 10 10\n");
  EXPECT_EQ(discardCount, 0);
  // The area is 30 pixels wide and 50 high, so all 1500 must be black. A frame redrawn in white
  // after the cancelled press would lower the count.
  EXPECT_EQ(countPixels(240, 58, 269, 107, 0), 30 * 50);
}

// The ways are the key D, the pile, the drawn card itself, its box in the message line, and D with
// the pointer already on that box. The card counts as taken from the pile, so the box is the one
// that spans screen x 111 to 175, and 300 / 2 = 150 lies in it.
TEST_F(Turn, TheDrawnCardGoesOnThePileByEachOfItsBoxes) {
  const char* scripts[] = {"key D\nmove 10 10\n", "click 500 80\nmove 10 10\n",
                           "click 280 80\nmove 10 10\n", "click 300 187\nmove 10 10\n",
                           "move 300 187\nkey D\nmove 300 187\n"};
  for (const char* script : scripts) {
    setTable(knockHand, computerCards, "5H");
    knockLimit = 0;
    holdDrawnCard("QS", false);
    // The strip is captured after the table is set and before the run, as setTable itself erases
    // and redraws around it.
    const std::vector<int> marks = pixels(0, 121, 319, 123);
    EXPECT_TRUE(runUnder(std::string("move 10 10\n") + script, discardPhase)) << script;
    EXPECT_EQ(pileTop(), "QS") << script;
    EXPECT_EQ(discardCount, 2) << script;
    // Screen x 240 to 268 makes 29 pixels, the whole edge in white.
    EXPECT_EQ(countPixels(240, 63, 268, 63, white), 29) << script << ": pile frame restored";
    // No hint was shown: the meld marks over the hand, slot 1's too, stay as they were.
    EXPECT_EQ(pixels(0, 121, 319, 123), marks) << script;
  }
}

// The third script presses the right edge of the drawn card, which does nothing after a stock draw
// but undoes a pile take. That is why the card is held here with the stock flag off.
TEST_F(Turn, UndoPutsTheTakenCardBackByTheKeyOrTheUndoBox) {
  const char* scripts[] = {"key U\nmove 10 10\n", "click 430 187\nmove 10 10\n",
                           "click 317 80\nmove 10 10\n"};
  for (const char* script : scripts) {
    setTable(knockHand, computerCards, "4S");
    knockLimit = 0;
    holdDrawnCard("5H", false);
    EXPECT_TRUE(runUnder(std::string("move 10 10\n") + script, discardPhase)) << script;
    EXPECT_EQ(pileTop(), "5H") << script;
    // The 4S stayed on the pile while the 5H was held, so the undo makes two cards.
    EXPECT_EQ(discardCount, 2) << script;
    EXPECT_EQ(slotOf("5H"), 0) << script;
  }
}

// Without KC the melds 9H 8H 7H and 5S 5D 5C leave 3C 2D AS AH, which is 3 + 2 + 1 + 1 = 7. The
// limit is inclusive: 7 brings the offer and 6 does not. A hand already played to gin gets none
// even at 10.
TEST_F(Turn, TheKnockOfferComesOnlyWithinTheLimit) {
  struct Case {
    int limit;
    bool playToGin;
    bool offered;
  };
  // The discard of KC leaves 7 points.
  const Case cases[] = {
      {10, false, true}, {7, false, true}, {6, false, false}, {0, false, false}, {10, true, false}};
  for (const Case& c : cases) {
    setTable(knockHand, computerCards, "4S");
    knockLimit = c.limit;
    // This has to follow setTable, whose deal clears the flag.
    playToGin = c.playToGin;
    holdDrawnCard("AH", true);
    // The remainder turns slot 10 into the key 0.
    const std::string key = std::to_string(slotOf("KC") % 10);
    ASSERT_TRUE(
        runUnder("move 10 10\nkey " + key + "\nmove 10 10\nkey P\nmove 10 10\n", discardPhase));
    EXPECT_EQ(unmatchedPoints(playerHand), 7);
    // The script answers P, which sets the flag if the dialog is up and stays unread if it is not.
    // The flag therefore shows whether the offer came, except where it was set beforehand.
    EXPECT_EQ(playToGin, c.offered || c.playToGin) << "limit " << c.limit;
    EXPECT_FALSE(returnToTitle);
  }
}

// The script stops after the discard, so the dialog waits for an answer and can be compared pixel
// by pixel.
TEST_F(Turn, TheKnockDialogAsksThreeWays) {
  setTable(knockHand, computerCards, "4S");
  knockLimit = 10;
  holdDrawnCard("AH", true);
  const std::string key = std::to_string(slotOf("KC"));
  runUnder("move 10 10\nkey " + key + "\nmove 10 10\n", discardPhase);
  const std::vector<int> shown = pixels(95, 63, 195, 115);
  drawByHand({{95, 63, 195, 115, highlightColour},
              {105, 78, 140, 92, frameColour},
              {150, 78, 185, 92, frameColour},
              {105, 97, 185, 111, frameColour}},
             {{"WANT TO KNOCK?", 105, 65, 15},
              {"PLAY TO GIN", 112, 99, 15},
              {"YES", 112, 79, 15, SMALL_FONT, 5},
              {"NO", 161, 79, 15, SMALL_FONT, 5},
              {"Y", 112, 79, highlightColour, SMALL_FONT, 5},
              {"N", 161, 79, highlightColour, SMALL_FONT, 5},
              {"P", 112, 99, highlightColour}});
  EXPECT_EQ(shown, pixels(95, 63, 195, 115));
}

// The box is pressed at 250 104, which is screen x 125, inside the frame from 105 to 185 and rows
// 97 to 111.
TEST_F(Turn, PlayToGinEndsTheOffersOfTheHand) {
  for (const char* answer : {"key P\nmove 10 10\n", "click 250 104\nmove 10 10\n"}) {
    setTable(knockHand, computerCards, "4S");
    knockLimit = 10;
    holdDrawnCard("AH", true);
    std::string key = std::to_string(slotOf("KC"));
    ASSERT_TRUE(runUnder("move 10 10\nkey " + key + "\nmove 10 10\n" + answer, discardPhase));
    EXPECT_TRUE(playToGin) << answer;
    EXPECT_FALSE(returnToTitle);
    EXPECT_EQ(countPixels(95, 63, 195, 115, highlightColour), 0) << "the dialog is gone";
    // Less deadwood on the next discard: no offer.
    holdDrawnCard("2H", true);
    // The hand was arranged anew after the first discard, so the slot is looked up again. Without
    // 3C the loose cards are 2D 2H AS AH, 6 points and well under the limit of 10; an offer would
    // read the Y that follows and score.
    key = std::to_string(slotOf("3C"));
    ASSERT_TRUE(
        runUnder("move 10 10\nkey " + key + "\nmove 10 10\nkey Y\nmove 10 10\n", discardPhase));
    EXPECT_EQ(playerScore, 0);
    EXPECT_FALSE(returnToTitle);
  }
}

// A press on the pile declines like the NO box, and N must work even while the pointer rests on
// the pile.
TEST_F(Turn, NoByTheBoxOrThePileGoesOn) {
  for (const char* answer : {"key N\nmove 10 10\n", "click 330 85\nmove 10 10\n",
                             "click 510 80\nmove 10 10\n", "move 500 80\nkey N\nmove 500 80\n"}) {
    setTable(knockHand, computerCards, "4S");
    knockLimit = 10;
    holdDrawnCard("AH", true);
    const std::string key = std::to_string(slotOf("KC"));
    ASSERT_TRUE(runUnder("move 10 10\nkey " + key + "\nmove 10 10\n" + answer, discardPhase))
        << answer;
    // Declining differs from playing to gin: the flag stays off, so a later discard may bring the
    // offer again.
    EXPECT_FALSE(playToGin) << answer;
    EXPECT_FALSE(returnToTitle) << answer;
    EXPECT_EQ(playerScore, 0) << answer;
  }
}

// Y and K knock by key; the clicks land on the YES box and on the knock card beside the pile. The
// space then leaves the end of the hand.
TEST_F(Turn, YesKnocksWithThePlayerAsKnocker) {
  for (const char* answer : {"key Y\n", "key K\n", "click 250 85\n", "click 430 80\n"}) {
    setTable(knockHand, computerCards, "4S");
    // The knock before this one has scored, and setTable leaves the scores alone.
    playerScore = 0;
    knockLimit = 10;
    holdDrawnCard("AH", true);
    const std::string key = std::to_string(slotOf("KC"));
    ASSERT_TRUE(runUnder("move 10 10\nkey " + key + "\nmove 10 10\n" + answer +
                             "move 10 10\nmove 10 10\nkey space\nmove 10 10\n",
                         discardPhase))
        << answer;
    EXPECT_TRUE(returnToTitle) << answer;
    // The computer's cards form no meld and lay nothing off, so their 76 points count in full: 76
    // - 7 = 69.
    EXPECT_EQ(playerScore, 76 - 7) << answer;
    EXPECT_EQ(computerScore, 0) << answer;
  }
}

// With AC in place of KS the hand is 9H 8H 7H, 5S 5D 5C and 4C 3C 2C AC, with no card loose. The
// script answers no dialog: gin ends the hand without asking, although the limit of 10 would
// permit a knock.
TEST_F(Turn, ADiscardThatLeavesNoDeadwoodIsGin) {
  setTable("9H 8H 7H 5S 5D 5C 4C 3C 2C KS", computerCards, "4S");
  knockLimit = 10;
  holdDrawnCard("AC", true);
  const std::string key = std::to_string(slotOf("KS") % 10);
  ASSERT_TRUE(runUnder("move 10 10\nkey " + key +
                           "\nmove 10 10\nmove 10 10\nkey space\n"
                           "move 10 10\n",
                       discardPhase));
  EXPECT_TRUE(returnToTitle);
  // The bonus comes on top of the computer's whole count, whichever value is set.
  EXPECT_EQ(playerScore, 76 + ginBonus);
}

// The ten cards were complete before KS was taken. Putting it back must lead to the same gin test
// as a discard, and KS ends up on the pile.
TEST_F(Turn, AHandWithoutDeadwoodAfterAnUndoIsGin) {
  setTable("9H 8H 7H 5S 5D 5C 4C 3C 2C AC", computerCards, "4S");
  knockLimit = 10;
  holdDrawnCard("KS", false);
  ASSERT_TRUE(
      runUnder("move 10 10\nkey U\nmove 10 10\nmove 10 10\nkey space\nmove 10 10\n", discardPhase));
  EXPECT_TRUE(returnToTitle);
  EXPECT_EQ(pileTop(), "KS");
  EXPECT_EQ(playerScore, 76 + ginBonus);
}

// Each card is tried with the key, the middle button and both buttons. The bar stands over the
// pile at 240 when the top card helps and over the stock at 280 when it does not.
TEST_F(Turn, ThePickHintMarksThePileOrTheStockAndChangesNothing) {
  struct Case {
    const char* pile;
    int markX;  // screen x of the white bar
  };
  // 6H extends 9H 8H 7H; QS joins nothing.
  const Case cases[] = {{"4S 6H", 240}, {"4S QS", 280}};
  for (const Case& c : cases) {
    for (const char* ask : {"key H\nmove 10 10\n", "move 100 100\ndown middle\nup\nmove 10 10\n",
                            "move 100 100\ndown both\nup\nmove 10 10\n"}) {
      setTable(knockHand, computerCards, c.pile);
      const Hand before = playerHand;
      const int dealt = dealtCount;
      playUnder(std::string("move 10 10\n") + ask);
      // The bar is 29 pixels wide and 2 high, 58 in all, and the other place must hold none.
      EXPECT_EQ(countPixels(c.markX, 59, c.markX + 28, 60, white), 58) << c.pile << ask;
      const int other = c.markX == 240 ? 280 : 240;
      EXPECT_EQ(countPixels(other, 59, other + 28, 60, white), 0) << c.pile << ask;
      EXPECT_EQ(textOf(playerHand), textOf(before));
      EXPECT_EQ(discardCount, 2);
      EXPECT_EQ(dealtCount, dealt);
    }
  }
}

TEST_F(Turn, APickHintLastsUntilTheDiscardPhaseBegins) {
  // Under SORT BY SUIT the discard arranges the hand by suit, as without the hint, and
  // the computer's turn that follows plays EASY GAME.
  sortByRank = false;
  easyGame = true;
  setTable(knockHand, computerCards, "4S QS");
  knockLimit = 0;
  playUnder("move 10 10\nkey H\nmove 10 10\nkey D\nmove 10 10\nkey 0\nmove 10 10\n");
  // Two pile cards and one discard from each side make 4. Had the computer taken the player's
  // discard, the pile would hold 3.
  ASSERT_EQ(discardCount, 4) << "the player and the computer discarded";
  EXPECT_FALSE(hintMode);
  // The hand is sorted both ways to see which order the discard used; hintMode is set just around
  // the second call, because arrangeHand reads it.
  Hand bySuit = playerHand, byRank = playerHand;
  arrangeHand(bySuit);
  hintMode = true;
  arrangeHand(byRank);
  hintMode = false;
  EXPECT_EQ(textOf(playerHand), textOf(bySuit));
  // Without a difference between the two orders the check above could not show that the hint had
  // ended.
  EXPECT_NE(textOf(bySuit), textOf(byRank)) << "the hand shows the difference";
}

TEST_F(Turn, TheDiscardHintMarksACardAndTheDrawnCardsChoiceErasesIt) {
  setTable(knockHand, computerCards, "4S");
  knockLimit = 0;
  holdDrawnCard("QS", true);
  const Hand before = playerHand;
  runUnder("move 10 10\nkey H\nmove 10 10\n", discardPhase);
  EXPECT_EQ(textOf(playerHand), textOf(before));
  // hintX is in driver units, where the slots start at multiples of 64. The assertion makes sure a
  // hand card is marked, since the bar is then looked for over the row at half that x.
  ASSERT_EQ(hintX % 64, 0) << "the hint marks a hand card here";
  EXPECT_EQ(countPixels(hintX / 2, 121, hintX / 2 + 28, 122, white), 58);
  // The drawn card goes instead: the mark over the hand is erased.
  setTable(knockHand, computerCards, "4S");
  knockLimit = 0;
  holdDrawnCard("QS", true);
  ASSERT_TRUE(runUnder("move 10 10\nkey H\nmove 10 10\nkey D\nmove 10 10\n", discardPhase));
  // D discards the drawn card although the hint pointed at the hand, so it has to remove a mark
  // that choosing a card of the hand would not leave behind.
  EXPECT_EQ(countPixels(0, 121, 319, 123, white), 0);
  EXPECT_EQ(pileTop(), "QS");
}

// The hint comes first so that its bar is part of the picture the dialog must restore. Both runs
// start from the same table and seed and differ by the quit question alone.
TEST_F(Turn, QuitThenNoLeavesTheTableAsItWas) {
  setTable(knockHand, computerCards, "4S 6H");
  playUnder("move 10 10\nkey H\nmove 10 10\n");
  // This has to be a copy, because the second run draws over the same screen.
  const std::vector<uint8_t> before = framebuffer();
  setTable(knockHand, computerCards, "4S 6H");
  playUnder("move 10 10\nkey H\nmove 10 10\nkey Q\nmove 10 10\nkey N\nmove 10 10\n");
  EXPECT_FALSE(quitRequested);
  EXPECT_FALSE(returnToTitle);
  const std::vector<uint8_t>& after = framebuffer();
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i]) {
      // One byte stands for one pixel and a row has 320, so the remainder is x and the quotient is
      // y. Stopping at the first difference keeps the report short.
      ADD_FAILURE() << "first change at x " << i % 320 << ", y " << i / 320;
      break;
    }
  }
}

// None of the five keys after Q is an answer, though D, P and 1 mean something at the table. Had P
// reached it, the single pile card would be gone.
TEST_F(Turn, TheQuitDialogAsksAndOnlyYQOrNAnswer) {
  setTable(knockHand, computerCards, "4S");
  playUnder(
      "move 10 10\nkey Q\nmove 10 10\nkey esc\nmove 10 10\nkey X\nmove 10 10\nkey D\n"
      "move 10 10\nkey P\nmove 10 10\nkey 1\nmove 10 10\n");
  EXPECT_FALSE(quitRequested);
  EXPECT_EQ(discardCount, 1) << "no pick while the dialog is up";
  const std::vector<int> shown = pixels(95, 67, 195, 104);
  // Captured with the dialog, before the screen is cleared, as the button has to remain for the
  // second press that confirms a quit.
  const std::vector<int> quitButton = pixels(274, 171, 319, 191);
  drawByHand({{95, 67, 195, 104, highlightColour},
              {105, 85, 140, 99, frameColour},
              {150, 85, 185, 99, frameColour}},
             {{" REALLY QUIT ?", 105, 71, 15},
              {"YES", 112, 86, 15, SMALL_FONT, 5},
              {"NO", 161, 86, 15, SMALL_FONT, 5},
              {"Y", 112, 86, highlightColour, SMALL_FONT, 5},
              {"N", 161, 86, highlightColour, SMALL_FONT, 5}});
  EXPECT_EQ(shown, pixels(95, 67, 195, 104));
  EXPECT_NE(std::count(quitButton.begin(), quitButton.end(), frameColour), 0)
      << "the QUIT button stays";
}

// The click at 600 181 is screen x 300, on the QUIT button, and works once to ask and once to
// confirm. The click at 250 92 is the YES box.
TEST_F(Turn, QuitIsConfirmedByYAQSecondQOrASecondPressOnQuit) {
  for (const char* script :
       {"key Q\nmove 10 10\nkey Q\nmove 10 10\n", "key Q\nmove 10 10\nkey y\nmove 10 10\n",
        "click 600 181\nmove 10 10\nclick 600 181\nmove 10 10\n",
        "click 600 181\nmove 10 10\nclick 250 92\nmove 10 10\n"}) {
    setTable(knockHand, computerCards, "4S");
    startScript(parse(std::string("move 10 10\n") + script), 7);
    playTurns();  // returns once the quit is confirmed
    stopScript();
    EXPECT_TRUE(quitRequested) << script;
    EXPECT_TRUE(returnToTitle) << script;
    EXPECT_EQ(countPixels(95, 67, 195, 67, highlightColour), 101) << "the dialog stays";
  }
}

TEST_F(Turn, AKnockWithMoreDeadwoodThanTheComputersIsUndercut) {
  // The computer holds 2 points and lays off nothing: 7 - 2 + the bonus.
  setTable(knockHand, "KH QH JH 9S 9D 9C 6D 6S 6C 2S", "4S");
  knockLimit = 10;
  // The bonus is fixed here so that the expected score does not depend on the settings.
  undercutBonus = 10;
  holdDrawnCard("AH", true);
  const std::string key = std::to_string(slotOf("KC"));
  ASSERT_TRUE(runUnder("move 10 10\nkey " + key +
                           "\nmove 10 10\nkey Y\nmove 10 10\n"
                           "move 10 10\nkey space\nmove 10 10\n",
                       discardPhase));
  EXPECT_TRUE(returnToTitle);
  EXPECT_EQ(playerScore, 0);
  // The computer gets the difference and the bonus, 15 points, and the knocker gets nothing.
  EXPECT_EQ(computerScore, 7 - 2 + 10);
}

// In the first case the player's draw takes the count from 50 to 51. In the second the player
// draws the 50th card and throws KC away, and the computer draws the 51st.
TEST_F(Turn, TheFiftyFirstCardEndsTheHandWithoutAScoreWhoeverDrawsIt) {
  struct Case {
    const char* drawer;
    int dealtBefore;
    const char* script;
  };
  // The player throws KC away, which the computer does not take: it draws.
  const Case cases[] = {{"the player", 50, "key D\nmove 10 10\n"},
                        {"the computer", 49, "key D\nmove 10 10\nkey 7\nmove 10 10\n"}};
  for (const Case& c : cases) {
    setTable(knockHand, computerCards, "4S");
    knockLimit = 0;
    // Cards are flagged as out, though nobody holds them, until the count is reached. Both loops
    // test it, since markDealt raises it. Going up from the lowest rank leaves two kings in the
    // stock, and a queen as well when three cards remain.
    for (int rank = 1; rank <= 13 && dealtCount < c.dealtBefore; ++rank) {
      for (int suit = hearts; suit <= spades && dealtCount < c.dealtBefore; ++suit) {
        if (dealtCards[rank][suit] == 0) markDealt(Card{rank, suit, 0});
      }
    }
    // The second script names the key 7 outright, so this guards against another order of the
    // hand.
    ASSERT_EQ(slotOf("KC"), 7);
    EXPECT_TRUE(runUnder(
        std::string("move 10 10\n") + c.script + "move 10 10\nkey space\nmove 10 10\n", playTurns))
        << c.drawer;
    EXPECT_TRUE(returnToTitle) << c.drawer;
    EXPECT_EQ(dealtCount, 51) << c.drawer;
    EXPECT_EQ(playerScore + computerScore, 0) << c.drawer;
    // Slot 11 is where an eleventh card would lie.
    EXPECT_EQ(computerHand[11].rank, 0) << c.drawer << ": the last card is not played";
    // When the player draws the last card there is no discard at all; otherwise KC lies on the 4S.
    EXPECT_EQ(discardCount, c.dealtBefore == 50 ? 1 : 2) << c.drawer;
    EXPECT_NE(countPixels(97, 68, 193, 68, frameColour), 0) << c.drawer << ": END OF DECK";
  }
}

}  // namespace
