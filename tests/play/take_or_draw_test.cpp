/*
 * Checks how the choice between the pile's top card and the stock is made and carried out.
 * pickDecision tries the pile card on a copy of the hand and compares unmatched counts; takeOrDraw
 * acts on the result, moving a card for the computer's hand but only drawing a hint bar for the
 * player's. Taking a card puts up a message that waits, so tests that take one start a script
 * first to answer it. Hands, pile, stock counter and ownerMark are shared globals, set before the
 * call.
 */
#include "play/take_or_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_notation.h"
#include "cards/stock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/program/reads.h"
#include "platform/source/virtual_clock.h"
#include "platform/video/graphics.h"
#include "play/computer_fixture.h"
#include "play/computer_turn.h"
#include "play/knock_decision.h"
#include "screen/input.h"
#include "settings/settings.h"
#include "support/headless.h"

namespace {

using notation::cardFrom;
using notation::handFrom;
using notation::tagsOf;
using notation::textOf;

using TakeOrDraw = ComputerTest;

// The count must fall: 4 to 3 takes the pile card, while 4 to 4 leaves it and goes to the stock.
TEST_F(TakeOrDraw, TakesThePileCardOnlyWhenItLowersTheUnmatchedCount) {
  // The copy holds eleven cards, yet its count comes out one below its loose cards: JC leaves 4D
  // and 2S unmatched and gives 1, and AC leaves five and gives 4.
  const struct {
    const char* shows;
    const char* hand;  // ten cards, arranged as after the computer's last discard
    const char* pileTop;
    int before, after;
    bool takes;
  } cases[] = {
      {"JC makes a run with KC QC", "9H 8H 7H 5S 5H 5D KC QC 4D 2S", "JC", 4, 1, true},
      {"6H lengthens a run; the last deadwood card goes to slot 11",
       "9H 8H 7H 5S 5H 5D KC QC 4D 2S", "6H", 4, 3, true},
      {"AC melds with nothing: a tie goes to the stock", "9H 8H 7H 5S 5H 5D KC QC 4D 2S", "AC", 4,
       4, false},
      {"8H completes a run but breaks the set of sevens", "QC JC TC 7H 7D 7C 9H 5C 2D AC", "8H", 4,
       4, false},
      {"8C completes a set, pushes 6H out and lowers the points, still a tie",
       "8H 7H 6H 2H 2D 2C KD QC QS 8D", "8C", 4, 4, false},
  };
  for (const auto& c : cases) {
    const Hand hand = computerArranged(c.hand);
    // The last card named is the top; 3D lies under it and must play no part in the decision.
    setPile(std::string("3D ") + c.pileTop);
    const PickDecision decision = pickDecision(hand);
    EXPECT_EQ(decision.unmatchedBefore, c.before) << c.shows;
    EXPECT_EQ(decision.unmatchedAfter, c.after) << c.shows << ": " << textOf(decision.handCopy);
    EXPECT_EQ(decision.takePile, c.takes) << c.shows;
  }
}

TEST_F(TakeOrDraw, CountsTheTagsTheHandWasPassedWith) {
  // Untagged, all ten cards count as unmatched before: any pile card is taken.
  setPile("AC");
  // handFrom sets no meld tags, unlike computerArranged. The same hand with AC is a tie of 4 to 4
  // above; here it reads 10 to 4, because the count before comes from the tags and not from a new
  // arrangement.
  const PickDecision decision = pickDecision(handFrom("9H 8H 7H 5S 5H 5D KC QC 4D 2S"));
  EXPECT_EQ(decision.unmatchedBefore, 10);
  EXPECT_EQ(decision.unmatchedAfter, 4);
  EXPECT_TRUE(decision.takePile);
}

TEST_F(TakeOrDraw, TakenPileCardMakesTheArrangedCopyTheHand) {
  computerHand = computerArranged("9H 8H 7H 5S 5H 5D KC QC 4D 2S");
  setPile("3D JC");
  // Taking shows the message, which needs a key to end it early; the wait keeps the script from
  // running out.
  startSteps("key x\nwait 5");
  ownerMark = 'P';
  takeOrDraw(computerHand);
  EXPECT_EQ(textOf(computerHand), "KC QC JC 9H 8H 7H 5S 5H 5D 4D 2S");
  EXPECT_EQ(tagsOf(computerHand), "11111133300");
  EXPECT_EQ(ownerMark, 'C') << "one arrangement of the copy";
  EXPECT_EQ(discardCount, 1);
  EXPECT_EQ(pileText(), "3D") << "the pile's top is taken";
  EXPECT_EQ(dealtCount, 0) << "nothing is drawn";
}

TEST_F(TakeOrDraw, CopyIsArrangedUnderCWithItsDeadwoodInRankOrder) {
  // Sorting by suit and the player's mark are both set against the expected result: the loose
  // cards must still come out as KC QD JS 4C, by falling rank.
  sortByRank = false;
  ownerMark = 'P';  // left so by the player's discard
  computerHand = computerArranged("9H 8H 7H 5S 5H 5D KC QD JS 4C");
  setPile("6H");
  startSteps("key x\nwait 5");
  takeOrDraw(computerHand);
  EXPECT_EQ(textOf(computerHand), "9H 8H 7H 6H 5S 5H 5D KC QD JS 4C");
}

TEST_F(TakeOrDraw, DrawnCardGoesIntoSlot11WithoutAnArrangement) {
  computerHand = computerArranged("9H 8H 7H 5S 5H 5D KC QC 4D 2S");
  // A stale tag is planted in slot 11 (hands count from 1), so a new arrangement after the draw
  // would show up as a changed tag.
  computerHand[11].meldTag = 3;
  setPile("AC");
  // Makes 2C the next card with 30 already dealt, so one draw brings dealtCount to 31.
  leaveInStock("2C", 30);
  takeOrDraw(computerHand);
  EXPECT_EQ(textOf(computerHand), "9H 8H 7H 5S 5H 5D KC QC 4D 2S 2C");
  EXPECT_EQ(tagsOf(computerHand), "11133300003") << "slot 11 keeps its tag";
  EXPECT_EQ(dealtCount, 31);
  EXPECT_EQ(pileText(), "AC");
  EXPECT_FALSE(returnToTitle);
}

TEST_F(TakeOrDraw, PickHintMarksThePileOrTheStockAndChangesNothingElse) {
  const struct {
    const char* pileTop;
    int x1, x2;  // the white bar's columns, rows 59 and 60
  } cases[] = {
      {"JC", 240, 268},  // the pile card makes a run
      {"AC", 280, 308},  // a tie: the stock
  };
  for (const auto& c : cases) {
    setPlayerHand("9H 8H 7H 5S 5H 5D KC QC 4D 2S");
    setPile(std::string("3D ") + c.pileTop);
    leaveInStock("2C", 30);
    // With the whole screen in one colour, a stray pixel of another colour lowers the second count
    // below 64000 less the bar's 58.
    setfillstyle(1, frameColour);
    bar(0, 0, 319, 199);
    const Hand before = playerHand;
    takeOrDraw(playerHand);
    EXPECT_EQ(countPixels(c.x1, 59, c.x2, 60, white), 2 * (c.x2 - c.x1 + 1)) << c.pileTop;
    EXPECT_EQ(countPixels(0, 0, 319, 199, frameColour), 320 * 200 - 2 * (c.x2 - c.x1 + 1))
        << c.pileTop << ": only the bar is drawn";
    EXPECT_EQ(textOf(playerHand), textOf(before));
    EXPECT_EQ(tagsOf(playerHand), tagsOf(before));
    EXPECT_EQ(pileText(), std::string("3D ") + c.pileTop);
    EXPECT_EQ(dealtCount, 30);
    EXPECT_EQ(ownerMark, 'P');
  }
}

// The screen as the take message leaves it while it waits: the script runs out there.
void showTakeMessageUntilTheScriptEnds() {
  // The exception leaves showTakeMessage in the middle of its wait, before it erases anything, so
  // its pixels can be counted.
  startSteps("");
  EXPECT_THROW(showTakeMessage(), ScriptEnded);
}

TEST_F(TakeOrDraw, TakeMessageShowsInAFrameWithABarOverThePile) {
  showTakeMessageUntilTheScriptEnds();
  EXPECT_EQ(countPixels(240, 59, 268, 60, frameColour), 2 * 29) << "the bar over the pile";
  for (const ScreenRect& r : {ScreenRect{95, 67, 195, 104}, ScreenRect{96, 68, 194, 103}}) {
    // The sides leave out the corners, which the top and bottom rows already hold: the outer frame
    // is 2 * 101 + 2 * 36 = 274 pixels, the inner one 2 * 99 + 2 * 34 = 266.
    const int edge = 2 * (r.x2 - r.x1 + 1) + 2 * (r.y2 - r.y1 - 1);
    const int outline = countPixels(r.x1, r.y1, r.x2, r.y2, frameColour) -
                        countPixels(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, frameColour);
    EXPECT_EQ(outline, edge) << "frame at " << r.x1;
  }
  // The two lines of text, in the frame colour, inside the frame.
  const int firstLine = countPixels(97, 69, 193, 84, frameColour);
  const int secondLine = countPixels(97, 85, 193, 102, frameColour);
  EXPECT_GT(firstLine, 100);
  EXPECT_GT(secondLine, 100);
  EXPECT_EQ(countPixels(97, 69, 101, 102, frameColour), 0) << "the text starts at x 102";
  EXPECT_EQ(countPixels(97, 69, 193, 74, frameColour), 0) << "nor above row 75";
  EXPECT_EQ(countPixels(0, 0, 319, 199, 1) + countPixels(0, 0, 319, 199, white), 0);
  // Text, bar and both frames must add up to the colour's total on the whole screen, so nothing
  // else was drawn in it.
  EXPECT_EQ(countPixels(0, 0, 319, 199, frameColour),
            firstLine + secondLine + 2 * 29 + 2 * 101 + 2 * 36 + 2 * 99 + 2 * 34);
}

TEST_F(TakeOrDraw, TakeMessageWaitsSixSecondsOrUntilAKeyOrAButton) {
  const struct {
    const char* shows;
    // Steps after the key or release keep the script alive, so a message that stays too long fails
    // on its time and not by ScriptEnded. The button goes down at 2 seconds and up at 3, and only
    // the release ends the wait.
    const char* steps;
    int fromMs, toMs;  // virtual time the message stays
  } cases[] = {
      {"by itself", "wait 10", 5000, 6100},
      {"a key", "wait 2\nkey a\nwait 5", 2000, 2500},
      {"an extended key, both its codes consumed", "wait 2\next up\nwait 5", 2000, 2500},
      {"a button, once released", "wait 2\ndown left\nwait 1\nup\nwait 5", 3000, 3500},
  };
  for (const auto& c : cases) {
    clearKeyBuffer();
    cleardevice();
    startSteps(c.steps);
    // A leftover key, so that finding noKey afterwards proves the message reset it.
    lastKey = 'Q';
    const long long start = virtualMilliseconds();
    showTakeMessage();
    const long long stayed = virtualMilliseconds() - start;
    EXPECT_GE(stayed, c.fromMs) << c.shows;
    EXPECT_LE(stayed, c.toMs) << c.shows;
    EXPECT_EQ(lastKey, noKey) << c.shows;
    EXPECT_FALSE(keypressed()) << c.shows << ": the key is consumed";
    pollKeyboard();
    EXPECT_EQ(lastKey, noKey) << c.shows << ": the next poll sees no key";
    EXPECT_EQ(buttonState, 0) << c.shows;
    EXPECT_EQ(countPixels(0, 0, 319, 199, 0), 320 * 200) << c.shows << ": the message is erased";
    stopScript();
  }
}

}  // namespace
