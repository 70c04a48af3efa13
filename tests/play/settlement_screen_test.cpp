// The settlement dialogs and the end of the hand as the player sees them, and the wait
// that ends the hand. Settlements run in-process under queued script steps; a script
// that runs out while the end of the hand still waits leaves the screen as it waits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cards/card_notation.h"
#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/devices/mouse.h"
#include "platform/source/script.h"
#include "platform/video/graphics.h"
#include "play/end_of_hand.h"
#include "play/gin_settlement.h"
#include "play/knock_settlement.h"
#include "settings/settings.h"
#include "support/script_run.h"
#include "table/layout.h"
#include "table/score_panel.h"
#include "table/table_fixture.h"

namespace {

using notation::handFrom;
using notation::tagsOf;
using notation::textOf;

struct Text {
  std::string text;
  int x, y;
  int colour = frameColour;
  int size = 4;
};
struct Frame {
  int x1, y1, x2, y2;
  int colour;
};

// Texts and frames drawn by hand on an empty screen, in Small font.
void drawByHand(const std::vector<Frame>& frames, const std::vector<Text>& texts) {
  // Clearing the screen wipes what the code under test drew, so a test has to read its pixels
  // before it calls here and read the same area again afterwards.
  cleardevice();
  for (const Frame& f : frames) {
    setcolor(f.colour);
    rectangle(f.x1, f.y1, f.x2, f.y2);
  }
  for (const Text& t : texts) {
    settextstyle(SMALL_FONT, 0, t.size);
    setcolor(t.colour);
    outtextxy(t.x, t.y, t.text);
  }
}

// The dialogs' part of the table, around their frames.
std::vector<int> dialogArea() { return pixels(92, 64, 198, 118); }
std::vector<int> promptRows() { return pixels(0, 180, 319, 199); }
// The area ends at x 92, short of the dialog frames that begin at x 95, so an open dialog does not
// disturb a comparison of the panel.
std::vector<int> panelArea() { return pixels(0, 54, 92, 115); }
// The rows reach down to 54 so that the bars under laid-off cards, in rows 52 and 53, are compared
// along with the faces.
std::vector<int> computerRow() { return pixels(0, 7, 319, 54); }

class SettlementScreen : public TableTest {
 protected:
  void freshStart() override {
    TableTest::freshStart();
    playerName = "ANNA";
    scoreLimit = 100;
    handNumber = 3;
    dealtCount = 30;
  }

  // Runs a settlement under the script: true when it returned, false when the script
  // ran out while it still waited.
  template <class Settle>
  static bool runUnder(const std::string& script, Settle settle) {
    return runUnderScript(scriptSteps(script), settle);
  }

  // Arranging puts the melds in front with their tags and the loose cards behind. The computer's
  // "KS KD KC 9H 8H QC JD 5C 4D 2S" becomes "KS KD KC QC JD 9H 8H 5C 4D 2S", which is the order a
  // settlement starts from.
  static void deal(const std::string& player, const std::string& computer) {
    playerHand = handFrom(player);
    arrangeHand(playerHand);
    computerHand = handFrom(computer);
    arrangeHand(computerHand);
  }

  static void startMouse(bool present) { startMouseModule(present); }
};

// The knocker is 1 for the player and 2 for the computer. An undercut adds a fourth line at y 103,
// so frameBottom moves from 104 to 114. The bonus is the one for an undercut and has no effect on
// the points of a plain knock.
struct KnockDialogCase {
  const char* shows;
  int knocker;
  const char* player;
  const char* computer;
  int bonus;
  std::vector<Text> lines;
  int frameBottom;
  int playerScore, computerScore;
};

TEST_F(SettlementScreen, KnockDialogReadsTheCountsAndTheWinner) {
  // In the second case the computer's 6H is laid off on the run 9H 8H 7H, which leaves 9, 8, 7, 4
  // and 2, or 30, and 30 less 7 scores 23. In the third the player's 4 beats the knocker's 6: the
  // difference of 2 and the bonus of 10 make 12. Equal counts are an undercut too, so 4 against 4
  // scores the bare bonus of 25.
  const KnockDialogCase cases[] = {
      {"the player knocks with 1 and wins by 1",
       1,
       "9H 8H 7H KS KD KC QC JC TC AS",
       "QS QH QD 7C 6C 5C 4D 3D 2D 2S",
       25,
       {{"WITH 1 POINT", 100, 80}, {"ANNA KNOCKS", 100, 69}, {"SCORING 1 PT.", 100, 92}},
       104,
       1,
       0},
      {"the player knocks with 7 against 30",
       1,
       "9H 8H 7H KS KD KC 3C 2S AD AS",
       "QS QH QD QC 6H 9S 8D 7C 4C 2D",
       25,
       {{"WITH 7 POINTS", 100, 80}, {"ANNA KNOCKS", 100, 69}, {"SCORING 23 PTS.", 100, 92}},
       104,
       23,
       0},
      {"the computer knocks with 6 and the player undercuts with 4",
       2,
       "QS QH QD 7C 6C 5C 4D 3D 2D 4H",
       "9H 8H 7H KS KD KC QC JC TC 6S",
       10,
       {{"WITH 6 POINTS", 100, 80},
        {"COMPUTER KNOCKS", 100, 69},
        {"YOU UNDERCUT", 100, 92},
        {"SCORING 12 PTS.", 100, 103}},
       114,
       12,
       0},
      {"the player knocks with 4 and the computer undercuts with 4",
       1,
       "9H 8H 7H KS KD KC QC JC TC 4S",
       "QS QH QD 7C 6C 5C 4D 3D 2D 4H",
       25,
       {{"WITH 4 POINTS", 100, 80},
        {"ANNA KNOCKS", 100, 69},
        {"COMP. UNDERCUTS", 100, 92},
        {"SCORING 25 PTS.", 100, 103}},
       114,
       0,
       25},
      {"the computer knocks with 1 and wins by 1",
       2,
       "QS QH QD 7C 6C 5C 4D 3D 2D 2S",
       "9H 8H 7H KS KD KC QC JC TC AS",
       25,
       {{"WITH 1 POINT", 100, 80}, {"COMPUTER KNOCKS", 100, 69}, {"SCORING 1 PT.", 100, 92}},
       104,
       0,
       1},
  };
  for (const KnockDialogCase& c : cases) {
    freshStart();  // each case from the start state
    undercutBonus = c.bonus;
    deal(c.player, c.computer);
    EXPECT_FALSE(runUnder("", [&] { knockSettlement(c.knocker); })) << c.shows;
    const std::vector<int> shown = dialogArea();
    drawByHand({{95, 67, 195, c.frameBottom, highlightColour}}, c.lines);
    EXPECT_EQ(shown, dialogArea()) << c.shows;
    // The script ran out at the wait, so these checks also hold the settlement to adding the
    // points before it waits and not after the key.
    EXPECT_EQ(playerScore, c.playerScore) << c.shows;
    EXPECT_EQ(computerScore, c.computerScore) << c.shows;
  }
}

TEST_F(SettlementScreen, TheDefendersLaidOffCardsKeepTheirMark) {
  for (int knocker : {1, 2}) {
    freshStart();  // each case from the start state
    const char* knockerCards = "7H 6H 5H 8S 8D 8C 4S 3D 2C AD";
    const char* defenderCards = "KS KD KC 9H 8H QC JD 5C 4D 2S";
    deal(knocker == 1 ? knockerCards : defenderCards, knocker == 1 ? defenderCards : knockerCards);
    // A copy, not a reference: the settlement works on the hands themselves, and the knocker's
    // tags have to be compared with those from before it.
    const Hand knockerBefore = knocker == 1 ? playerHand : computerHand;
    EXPECT_TRUE(runUnder("key space", [&] { knockSettlement(knocker); }));
    const Hand& defender = knocker == 1 ? computerHand : playerHand;
    // 8H goes on the run 7H 6H 5H, and then 9H fits on 8H. Both keep their places in the hand and
    // get tag 2, while the kings keep their 3 and loose cards stay 0.
    EXPECT_EQ(textOf(defender, 10), "KS KD KC QC JD 9H 8H 5C 4D 2S") << "knocker " << knocker;
    EXPECT_EQ(tagsOf(defender, 10), "3330022000") << "knocker " << knocker;
    const Hand& knockerAfter = knocker == 1 ? playerHand : computerHand;
    EXPECT_EQ(tagsOf(knockerAfter), tagsOf(knockerBefore)) << "knocker " << knocker;
    // The defender still counts 10, 10, 5, 4 and 2 after laying off, 31 in all. The knocker's
    // loose cards are 4, 3, 2 and 1, or 10, which leaves 21.
    EXPECT_EQ(knocker == 1 ? playerScore : computerScore, 21) << "knocker " << knocker;
    EXPECT_TRUE(returnToTitle);
  }
}

struct GinCase {
  const char* shows;
  const char* name;
  bool playersGin;
  int bonus;
  bool oklahomaSpades;
  const char* winnerLine;
  const char* pointsLine;
  int playerScore, computerScore;
};

TEST_F(SettlementScreen, GinDialogNamesTheWinnerAndThePoints) {
  const char* gin = "9H 8H 7H KS KD KC QC JC TC 9C";
  const char* loser = "QS QH QD 7C 6C 5C 9D 8S 4H 2D";  // 23 points of deadwood
  // The points are the loser's 23 plus the bonus, 43 or 48, and under Oklahoma a spade upcard
  // doubles the whole sum: 86 or 96. The two cases with a player named COMPUTER show the same
  // winner line but opposite scores, so the points have to go by the side that won and not by its
  // name.
  const GinCase cases[] = {
      {"the player's gin, bonus 20", "ANNA", true, 20, false, "ANNA WINS", "43 POINTS", 43, 0},
      {"the player's gin, bonus 25", "ANNA", true, 25, false, "ANNA WINS", "48 POINTS", 48, 0},
      {"Oklahoma spades, bonus 20", "ANNA", true, 20, true, "ANNA WINS", "86 POINTS", 86, 0},
      {"Oklahoma spades, bonus 25", "ANNA", true, 25, true, "ANNA WINS", "96 POINTS", 96, 0},
      {"the computer's gin", "ANNA", false, 25, false, "COMPUTER WINS", "48 POINTS", 0, 48},
      {"the computer's gin against a player named COMPUTER", "COMPUTER", false, 25, false,
       "COMPUTER WINS", "48 POINTS", 0, 48},
      {"the gin of a player named COMPUTER", "COMPUTER", true, 25, false, "COMPUTER WINS",
       "48 POINTS", 48, 0},
  };
  for (const GinCase& c : cases) {
    freshStart();  // each case from the start state
    playerName = c.name;
    ginBonus = c.bonus;
    oklahoma = c.oklahomaSpades;
    upcardSuit = c.oklahomaSpades ? spades : hearts;
    deal(c.playersGin ? gin : loser, c.playersGin ? loser : gin);
    EXPECT_FALSE(runUnder("", [&] { ginSettlement(c.playersGin ? playerHand : computerHand); }))
        << c.shows;
    const std::vector<int> shown = dialogArea();
    // The title takes the frame's highlight colour and the points line a larger size, 5. The other
    // line keeps Text's defaults.
    drawByHand({{95, 67, 195, 103, highlightColour}}, {{"* *  GIN  * *", 106, 68, highlightColour},
                                                       {c.winnerLine, 101, 78},
                                                       {c.pointsLine, 101, 89, frameColour, 5}});
    EXPECT_EQ(shown, dialogArea()) << c.shows;
    EXPECT_EQ(playerScore, c.playerScore) << c.shows;
    EXPECT_EQ(computerScore, c.computerScore) << c.shows;
  }
}

TEST_F(SettlementScreen, ScorePanelShowsTheNewScores) {
  // Up to 50 cards out the hand ended by a settlement, not by the stock: the scores are
  // shown, not END OF DECK.
  for (int dealt : {30, 50}) {
    freshStart();
    dealtCount = dealt;
    playerScore = 5;
    computerScore = 97;
    // The old scores are put on the screen first, so the test fails if the settlement changes the
    // variables without drawing the panel again.
    drawScorePanel(playerName, playerScore, computerScore, handNumber, scoreLimit, frameColour,
                   highlightColour);
    deal("9H 8H 7H KS KD KC 3C 2S AD AS", "QS QH QD QC 6H 9S 8D 7C 4C 2D");
    EXPECT_FALSE(runUnder("", [] { knockSettlement(1); }));
    const std::vector<int> shown = panelArea();
    cleardevice();
    // The knock is worth 23, so the player's 5 becomes 28 and the computer's 97 stays.
    drawScorePanel("ANNA", 28, 97, 3, 100, frameColour, highlightColour);
    EXPECT_EQ(shown, panelArea()) << dealt << " cards out";
  }
}

TEST_F(SettlementScreen, DeadStockShowsTheNoticeAndLeavesTheScores) {
  playerScore = 12;
  computerScore = 34;
  handNumber = 5;
  deal("9H 8H 7H KS KD KC 3C 2S AD AS", "QS QH QD QC 6H 9S 8D 7C 4C 2D");
  drawScorePanel(playerName, playerScore, computerScore, handNumber, scoreLimit, frameColour,
                 highlightColour);
  const std::vector<int> panelBefore = panelArea();
  newDeck();
  // Fifty draws are the most a deck gives in a hand. The next call is the one that finds the stock
  // dead and shows the notice.
  for (int draw = 1; draw <= 50; ++draw) drawFromStock();
  // Starting from a real card lets the later check for rank 0 prove that the refused draw returned
  // an empty card and did not just leave this one alone.
  Card last{1, hearts, 0};
  EXPECT_FALSE(runUnder("", [&] { last = drawFromStock(); }));
  EXPECT_EQ(panelArea(), panelBefore);
  EXPECT_EQ(playerScore, 12);
  EXPECT_EQ(computerScore, 34);
  EXPECT_EQ(handNumber, 5);
  const std::vector<int> shown = dialogArea();
  drawByHand({{95, 67, 195, 104, frameColour}, {97, 68, 193, 103, frameColour}},
             {{"  END OF DECK ", 105, 75}, {" HAND IS A DRAW", 100, 85}});
  EXPECT_EQ(shown, dialogArea());

  // A key ends the hand; the stock gives no card.
  newDeck();
  // The refused draw above has already been counted, so a new deck and another fifty draws are
  // needed to meet the dead stock for the first time again.
  for (int draw = 1; draw <= 50; ++draw) drawFromStock();
  // Cleared by hand so that the check below can pass only if this run sets it.
  returnToTitle = false;
  EXPECT_TRUE(runUnder("key A", [&] { last = drawFromStock(); }));
  EXPECT_EQ(last.rank, 0);
  EXPECT_TRUE(returnToTitle);
  // The refused draw still counts: fifty cards and the one that was not there.
  EXPECT_EQ(dealtCount, 51);
}

TEST_F(SettlementScreen, RevealedHandIsGroupedBySuitOnlyUnderSortBySuit) {
  // With sorting by suit the melds stay in front and the loose cards follow as spades, hearts,
  // diamonds and clubs, high to low in each suit. The tags move with their cards, so the 2s of 9H
  // and 8H stand at slots 5 and 6 there and at 6 and 7 by rank.
  const struct {
    bool sortByRank;
    const char* order;
    const char* tags;
  } cases[] = {
      {false, "KS KD KC 2S 9H 8H JD 4D QC 5C", "3330220000"},
      {true, "KS KD KC QC JD 9H 8H 5C 4D 2S", "3330022000"},
  };
  // The deal leaves the owner mark at 'C'; the player's own discard, which arranges only
  // the player's hand, leaves it where the computer's turn put it, 'P' as often as not.
  for (const auto& c : cases) {
    for (char mark : {'C', 'P'}) {
      SCOPED_TRACE(std::string("sort by rank ") + (c.sortByRank ? "on" : "off") + ", owner mark " +
                   mark);
      freshStart();  // each case from the start state
      sortByRank = c.sortByRank;
      deal("7H 6H 5H 8S 8D 8C 4S 3D 2C AD", "KS KD KC 9H 8H QC JD 5C 4D 2S");
      // The computer's deadwood lies in rank order as its own arrangement left it.
      ASSERT_EQ(textOf(computerHand, 10), "KS KD KC QC JD 9H 8H 5C 4D 2S");
      // Set after the deal, since arranging the hands can change the mark.
      ownerMark = mark;
      EXPECT_FALSE(runUnder("", [] { knockSettlement(1); }));
      EXPECT_EQ(textOf(computerHand, 10), c.order);
      EXPECT_EQ(tagsOf(computerHand, 10), c.tags);
      // Grouping by suit leaves the mark at 'P' whatever it was before, while under sorting by
      // rank the settlement has to leave it as it found it.
      EXPECT_EQ(ownerMark, c.sortByRank ? mark : 'P');
      const std::vector<int> shown = computerRow();
      cleardevice();
      computerHand = notation::handFrom(c.order);
      // The expected hand is built from text and not arranged, so its tags are set by hand: the
      // character '2' less '0' is 2. Without them the laid-off cards would be drawn without their
      // bars.
      for (int k = 1; k <= 10; ++k) computerHand[k].meldTag = c.tags[k - 1] - '0';
      drawComputerFaces();
      EXPECT_EQ(shown, computerRow());
    }
  }
}

TEST_F(SettlementScreen, LaidOffCardsShowAWhiteBarUnderTheirFace) {
  sortByRank = false;
  deal("7H 6H 5H 8S 8D 8C 4S 3D 2C AD", "KS KD KC 9H 8H QC JD 5C 4D 2S");
  EXPECT_FALSE(runUnder("", [] { knockSettlement(1); }));
  // 9H and 8H lie in slots 5 and 6: design x 256 and 320, rows 52..53.
  for (int slot = 1; slot <= 10; ++slot) {
    // Slots are placed on a design 640 wide and the screen has 320 columns, so x is halved. Slot 5
    // runs from 256 to 312, columns 128 to 156: 29 columns in two rows, 58 white pixels.
    const int x1 = slotX(slot) / 2, x2 = (slotX(slot) + 56) / 2;
    const int whites = countPixels(x1, 52, x2, 53, white);
    EXPECT_EQ(whites, slot == 5 || slot == 6 ? 2 * (x2 - x1 + 1) : 0) << "slot " << slot;
  }
}

TEST_F(SettlementScreen, PromptNamesTheMouseButtonOrTheKey) {
  const struct {
    bool mouse;
    const char* text;
    int x;
  } cases[] = {
      {true, "PRESS ANY MOUSE BUTTON TO CONTINUE.", 60},
      {false, "PRESS ANY KEY TO CONTINUE.", 95},
  };
  for (const auto& c : cases) {
    freshStart();  // each case from the start state
    startMouse(c.mouse);
    deal("9H 8H 7H KS KD KC 3C 2S AD AS", "QS QH QD QC 6H 9S 8D 7C 4C 2D");
    EXPECT_FALSE(runUnder("", [] { endOfHand(); }));
    // The pointer is up during the wait just when there is a mouse, and line by line below it has
    // to be gone again once the wait ends.
    EXPECT_EQ(driverPointerShown(), c.mouse);
    const std::vector<int> shown = promptRows();
    drawByHand({}, {{c.text, c.x, 183}});
    EXPECT_EQ(shown, promptRows()) << c.text;

    // Once the wait is over the prompt is gone.
    setfillstyle(1, highlightColour);
    // The rows are filled with a colour first so that the clearing can be measured. Rows 182 to
    // 196 have to turn to colour 0, and rows 180 and 181 have to keep the fill, which shows that
    // the clearing does not reach above the prompt.
    bar(0, 180, 319, 199);
    EXPECT_TRUE(runUnder(c.mouse ? "click 320 100" : "key A", [] { endOfHand(); }));
    EXPECT_EQ(countPixels(0, 182, 319, 196, 0), 320 * 15) << c.text;
    EXPECT_EQ(countPixels(0, 180, 319, 181, highlightColour), 2 * 320) << c.text;
    EXPECT_FALSE(driverPointerShown());
  }
}

TEST_F(SettlementScreen, AnyKeyOrAnyButtonEndsTheWait) {
  // The ends field says whether the script is enough to end the wait. Scripts that are not enough
  // run out while endOfHand still polls.
  const struct {
    const char* script;
    bool mouse;
    bool noKeyboard;
    bool ends;
  } cases[] = {
      {"key A", true, false, true},
      {"key enter", true, false, true},
      {"ext up", true, false, true},
      {"key A", false, false, true},
      {"ext f1", false, false, true},
      {"click 320 100", true, false, true},
      {"click 0 0 right", true, false, true},
      {"click 639 199 middle", true, false, true},
      {"click 100 150 both", true, false, true},
      {"move 100 150\ndown\nmove 600 20\nup", true, false, true},
      // The release is waited for.
      {"down", true, false, false},
      // With NOKEYBOARD only a button ends it.
      {"key A\nkey enter\next up", true, true, false},
      {"key A\nclick 320 100", true, true, true},
      // Buttons are not read without a mouse.
      {"click 320 100", false, false, false},
  };
  for (const auto& c : cases) {
    freshStart();  // each case from the start state
    startMouse(c.mouse);
    noKeyboard = c.noKeyboard;
    deal("9H 8H 7H KS KD KC 3C 2S AD AS", "QS QH QD QC 6H 9S 8D 7C 4C 2D");
    EXPECT_EQ(runUnder(c.script, [] { endOfHand(); }), c.ends) << c.script;
    // An unfinished wait must not ask for the title yet, so the flag has to agree with the return
    // in both directions.
    EXPECT_EQ(returnToTitle, c.ends) << c.script;
  }
}

}  // namespace
