// The match loop: the deal, the knock limit, the end of a match with its records,
// PLAY AGAIN ?, and whole matches played by a simple player fed one step at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/stock.h"
#include "play/match_count.h"
#include "play/player_turn.h"
#include "play_fixture.h"
#include "records/high_scores.h"
#include "records/statistics.h"
#include "support/program_match.h"
#include "table/score_panel.h"

namespace {

using notation::textOf;

// Adds nothing to PlayTest itself; WholeMatch below builds on it to swap the fixed scripts for a
// player that answers step by step.
class Match : public PlayTest {};

TEST_F(Match, TheKnockLimitFollowsTheTurnedUpCard) {
  struct Case {
    bool oklahoma, knocking;
    int rank, limit;
  };
  // With knocking off the limit is 0 whatever the card. With knocking on but oklahoma off it is
  // 10. With both on the rank of the upcard decides: a 7 gives 7, ranks above 10 are held at 10,
  // so 13 gives 10, and an ace gives 0, not 1.
  const Case cases[] = {{true, true, 7, 7},    {true, true, 13, 10}, {true, true, 11, 10},
                        {true, true, 10, 10},  {true, true, 2, 2},   {true, true, 1, 0},
                        {false, true, 1, 10},  {false, true, 7, 10}, {true, false, 7, 0},
                        {false, false, 13, 0}, {true, false, 1, 0}};
  for (const Case& c : cases) {
    oklahoma = c.oklahoma;
    knocking = c.knocking;
    EXPECT_EQ(knockLimitFor(c.rank), c.limit)
        << "oklahoma " << c.oklahoma << ", knocking " << c.knocking << ", rank " << c.rank;
  }
}

TEST_F(Match, TheDealGivesTenCardsEachAndTurnsUpTheTwentyFirst) {
  oklahoma = true;
  // Leftovers of an earlier hand, set to values the deal must clear; without them the checks for 0
  // and false below could pass on a deal that resets nothing. handNumber starts at 2 so that
  // counting on to 3 can be told from starting over.
  computerTurns = 4;
  returnToTitle = playToGin = true;
  handNumber = 2;
  dealHand();
  EXPECT_EQ(handNumber, 3);
  EXPECT_EQ(computerTurns, 0);
  EXPECT_FALSE(returnToTitle);
  EXPECT_FALSE(playToGin);
  EXPECT_EQ(dealtCount, 21);
  EXPECT_EQ(discardCount, 1);
  EXPECT_EQ(upcardSuit, discardPile[1].suit);
  EXPECT_EQ(knockLimit, knockLimitFor(discardPile[1].rank));
  // Indexed directly by rank 1 to 13 and by suit, so row 0 stays unused; rank 0 marks an empty
  // slot. The count is later compared with dealtCards cell by cell: a card dealt twice would show
  // as 2, and one marked as dealt but placed nowhere as 0 against 1.
  int seen[14][7] = {};
  for (const Hand* hand : {&playerHand, &computerHand}) {
    for (int k = 1; k <= 10; ++k) {
      ASSERT_NE((*hand)[k].rank, 0);
      ++seen[(*hand)[k].rank][(*hand)[k].suit];
    }
    // Slot 11 exists for the extra card a hand holds between a draw and a discard, so it must be
    // empty straight after the deal.
    EXPECT_EQ((*hand)[11].rank, 0);
  }
  ++seen[discardPile[1].rank][discardPile[1].suit];
  for (int rank = 1; rank <= 13; ++rank) {
    for (int suit = hearts; suit <= spades; ++suit) {
      EXPECT_EQ(seen[rank][suit], dealtCards[rank][suit]) << rank << "/" << suit;
    }
  }
  // On the screen: the player's row, ten backs, the stock with 31, the pile card.
  const std::vector<uint8_t> dealt = framebuffer();
  // The expected picture is built on the same screen, so the dealt one had to be copied before
  // this clears it. The whole framebuffer is compared, which means anything the deal draws in
  // addition also fails the test.
  cleardevice();
  // drawCard takes its position from the globals cardX and cardY, which have to be set before each
  // call. The row height stays the same for the whole hand, so only cardX moves in the loop.
  cardY = playerRowY;
  for (int k = 1; k <= 10; ++k) {
    cardX = slotX(k);
    drawCard(playerHand[k].rank, playerHand[k].suit);
  }
  for (int k = 1; k <= 10; ++k) drawCardBack(computerBackX(k), computerBackY);
  drawScorePanel("ANNA", 0, 0, 3, 100, frameColour, highlightColour);
  drawCardBack(stockBackX, stockBackY);
  drawTableLabels();
  // The counter is given the number of cards dealt, not the number left: 21 dealt out of 52 leaves
  // 31.
  drawStockCounter(21);
  cardX = pilePlace.x;
  cardY = pilePlace.y;
  drawCard(discardPile[1].rank, discardPile[1].suit);
  drawKnockCard(discardPile[1].rank, discardPile[1].suit);
  EXPECT_TRUE(framebuffer() == dealt);
}

TEST_F(Match, ADealForgetsAHintTheLastHandLeftOpen) {
  // A pick hint and then a quit leave hintMode set; the next deal arranges the hand
  // as any deal does: by suit under SORT BY SUIT.
  sortByRank = false;
  for (unsigned seed : {3u, 7u, 11u}) {
    // Set again for every seed, because a correct deal has just cleared it in the round before.
    hintMode = true;
    seedRandom(seed);
    startScript({}, seed);
    dealHand();
    stopScript();
    EXPECT_FALSE(hintMode) << seed;
    // Both copies start from the dealt hand and are arranged again, one with hintMode off and one
    // with it on, which gives the two possible results to compare with. The flag is read by
    // arrangeHand as a global, so it must be set just around the second call and put back
    // afterwards.
    Hand bySuit = playerHand, byRank = playerHand;
    arrangeHand(bySuit);
    hintMode = true;
    arrangeHand(byRank);
    hintMode = false;
    for (int k = 1; k <= 10; ++k) {
      EXPECT_TRUE(sameCard(playerHand[k], bySuit[k])) << "seed " << seed << ", slot " << k;
    }
    // Guards the test itself: if both orders were the same for a seed, the slot comparison above
    // would pass even when the deal had used the wrong one.
    EXPECT_FALSE(notation::textOf(bySuit) == notation::textOf(byRank)) << "seed " << seed;
  }
}

// One match added to the statistics: before is loaded into the globals, the scores and hands
// describe the finished match, and after is what the globals and the saved record must hold. The
// text in shows only labels failures.
struct StatsCase {
  const char* shows;
  StatsNumbers before;
  int playerScore, computerScore, hands;
  StatsNumbers after;
};

TEST_F(Match, TheStatisticsTakeTheMatchIntoTheirAverage) {
  // Fields: average whole, tenths, games played, won, lost, hands.
  const StatsCase cases[] = {
      {"12.0 over 10 hands and 30 over 2", {12, 0, 3, 2, 1, 10}, 30, 10, 2, {12, 5, 4, 3, 1, 12}},
      {"a tie counts as played only", {5, 0, 2, 1, 1, 4}, 20, 20, 4, {5, 0, 3, 1, 1, 8}},
      {"a loss", {0, 0, 0, 0, 0, 0}, 9, 120, 3, {3, 0, 1, 0, 1, 3}},
      {"tenths that round to 10 carry", {0, 0, 0, 0, 0, 0}, 1296, 0, 100, {13, 0, 1, 1, 0, 100}},
      {"the 1000th game starts afresh",
       {20, 3, 999, 500, 499, 5000},
       25,
       10,
       2,
       {12, 5, 1, 1, 0, 2}},
      {"more than 9999 hands start afresh",
       {20, 3, 300, 100, 200, 9998},
       30,
       40,
       3,
       {10, 0, 1, 0, 1, 3}},
      {"9999 hands go on", {10, 0, 300, 100, 200, 9996}, 30, 40, 3, {10, 0, 301, 100, 201, 9999}},
      {"negative hands that the match brings to 0",
       {12, 0, 3, 2, 1, -3},
       30,
       10,
       3,
       {10, 0, 1, 1, 0, 3}},
      {"negative hands that stay negative", {12, 0, 3, 2, 1, -30}, 30, 10, 3, {10, 0, 1, 1, 0, 3}},
      {"a negative average", {-5, 0, 3, 2, 1, 10}, 30, 10, 3, {10, 0, 1, 1, 0, 3}},
      {"negative games", {5, 0, -2, 0, 0, 10}, 30, 10, 3, {10, 0, 1, 1, 0, 3}},
      {"negative tenths", {5, -3, 2, 1, 1, 10}, 30, 10, 3, {10, 0, 1, 1, 0, 3}},
  };
  // The old average is weighted by its hands and the match adds the player's points: 12.0 over 10
  // hands is 120, plus 30 gives 150, and over 12 hands that is 12.5. In the carry case 1296 over
  // 100 hands is 12.96, which rounds to 13.0 and not to 12 with ten tenths. A fresh start drops
  // the old figures and keeps this match alone, as 25 over 2 hands gives 12.5.
  for (const StatsCase& c : cases) {
    avgScoreWhole = c.before.avgScoreWhole;
    avgScoreTenths = c.before.avgScoreTenths;
    gamesPlayed = c.before.gamesPlayed;
    gamesWon = c.before.gamesWon;
    gamesLost = c.before.gamesLost;
    handsPlayed = c.before.handsPlayed;
    playerScore = c.playerScore;
    computerScore = c.computerScore;
    // The number of the last hand doubles as the count of hands in the match, so 9996 before and 3
    // now make exactly 9999, the last total that is still carried on.
    handNumber = c.hands;
    updateMatchStatistics();
    EXPECT_EQ(avgScoreWhole, c.after.avgScoreWhole) << c.shows;
    EXPECT_EQ(avgScoreTenths, c.after.avgScoreTenths) << c.shows;
    EXPECT_EQ(gamesPlayed, c.after.gamesPlayed) << c.shows;
    EXPECT_EQ(gamesWon, c.after.gamesWon) << c.shows;
    EXPECT_EQ(gamesLost, c.after.gamesLost) << c.shows;
    EXPECT_EQ(handsPlayed, c.after.handsPlayed) << c.shows;
    // The record on disk reads back the same.
    loadStatistics();
    // loadStatistics has overwritten the globals from the file, so these checks see the saved
    // values. The cases all save to the same place, and each must get back its own record rather
    // than that of an earlier case.
    EXPECT_EQ(avgScoreWhole, c.after.avgScoreWhole) << c.shows << ", read back";
    EXPECT_EQ(handsPlayed, c.after.handsPlayed) << c.shows << ", read back";
    EXPECT_EQ(gamesPlayed, c.after.gamesPlayed) << c.shows << ", read back";
  }
}

// A match whose end is due on entry; the script answers PLAY AGAIN ?.
struct EndCase {
  const char* shows;
  int playerScore, computerScore, hands, limit;
  bool quit;
  // A hand broken off by a quit is not counted, so a quit in the third hand leaves 2. The average
  // is the player's score over the counted hands, rounded to a whole number: 30 over 2 is 15, and
  // 95 over 6 is 15.8, shown as 16.
  int handsCounted, average;
  const char* winner;
};

TEST_F(Match, TheEndOfAMatchCountsTheHandsAndNamesTheWinner) {
  const EndCase cases[] = {
      {"the player reaches the limit; 12.5 rounds to 13", 25, 10, 2, 20, false, 2, 13,
       "ANNA WINS !!!"},
      {"the computer passes the limit, not capped", 95, 120, 6, 100, false, 6, 16,
       "COMPUTER WINS !!!"},
      {"a quit in the third hand with the player ahead", 30, 10, 3, 100, true, 2, 15,
       "ANNA WINS !!!"},
      {"a quit at 0 to 0 in the second hand", 0, 0, 2, 100, true, 1, 0, "NOBODY WINS"},
      {"a limit of 0 counts the one hand", 0, 31, 1, 0, false, 1, 0, "COMPUTER WINS !!!"},
      {"a limit of 0 and a quit in the second hand", 10, 0, 2, 0, true, 1, 10, "ANNA WINS !!!"},
  };
  for (const EndCase& c : cases) {
    // Each case gets an empty directory, and loadStatistics must come after the path is set. Only
    // then can gamesPlayed be 1 and the place in the list be 1 for every case, and a score file
    // found later can only come from this match.
    TempDir files;
    savePath = files.dosPath();
    loadStatistics();
    playerScore = c.playerScore;
    computerScore = c.computerScore;
    handNumber = c.hands;
    scoreLimit = c.limit;
    quitRequested = c.quit;
    ASSERT_TRUE(runUnder("move 10 10\nkey N\nmove 10 10\n", runMatch)) << c.shows;
    EXPECT_TRUE(returnToTitle) << c.shows;
    EXPECT_EQ(handNumber, c.handsCounted) << c.shows;
    EXPECT_EQ(matchAverage, c.average) << c.shows;
    // The running scores are cleared at the end of the match, while finalPlayerScore keeps the
    // result.
    EXPECT_EQ(finalPlayerScore, c.playerScore) << c.shows;
    EXPECT_EQ(playerScore, 0) << c.shows;
    EXPECT_EQ(computerScore, 0) << c.shows;
    EXPECT_EQ(handsPlayed, c.handsCounted) << c.shows;
    EXPECT_EQ(gamesPlayed, 1) << c.shows;
    EXPECT_EQ(gamesWon, c.playerScore > c.computerScore ? 1 : 0) << c.shows;
    EXPECT_EQ(gamesLost, c.computerScore > c.playerScore ? 1 : 0) << c.shows;
    // The average alone decides on the list: the player who loses 95 to 120 is still entered with
    // 16, while an average of 0 writes no score file and leaves the place at 0.
    EXPECT_EQ(files.exists("CARDOMAT.SCR"), c.average > 0) << c.shows;
    EXPECT_EQ(highScorePlace, c.average > 0 ? 1 : 0) << c.shows;

    // Copied before the screen is cleared for the expected drawing. Only the winner's line and the
    // lines about the average are compared, so the dialog and the score panel between them do not
    // matter here.
    const std::vector<int> winner = pixels(0, 0, 319, 50);
    const std::vector<int> lines = pixels(0, 130, 319, 179);
    const std::string place = c.average > 0 ? "YOU MADE THE TOP SCORES LIST, RANK : 1"
                                            : "YOU DID NOT MAKE THE TOP SCORES LIST.";
    cleardevice();
    drawTexts({{c.winner, 10, 10, highlightColour, TRIPLEX_FONT, 4},
               {"YOUR AVERAGE SCORE PER HAND WAS : ", 10, 137, frameColour},
               {formatNumber(c.average, 0), 217, 137, highlightColour},
               {place, 10, 165, frameColour}});
    EXPECT_EQ(winner, pixels(0, 0, 319, 50)) << c.shows;
    EXPECT_EQ(lines, pixels(0, 130, 319, 179)) << c.shows;
  }
}

TEST_F(Match, TheResultScreenAsksPlayAgain) {
  playerScore = 25;
  handNumber = 2;
  scoreLimit = 20;
  // The script holds no answer, so it runs out while the question is still open and the dialog
  // stays on the screen to be copied. The return value is therefore of no interest.
  runUnder("move 10 10\n", runMatch);
  const std::vector<int> dialog = pixels(95, 67, 195, 104);
  const std::vector<int> panel = pixels(0, 54, 92, 115);
  cleardevice();
  drawScorePanel("ANNA", 25, 0, 2, 20, frameColour, highlightColour);
  setcolor(highlightColour);
  rectangle(95, 67, 195, 104);
  setcolor(frameColour);
  rectangle(105, 85, 140, 99);
  rectangle(150, 85, 185, 99);
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(15);
  outtextxy(105, 71, " PLAY AGAIN ?");
  settextstyle(SMALL_FONT, 0, 5);
  outtextxy(112, 86, "YES");
  outtextxy(161, 86, "NO");
  // The hot keys are drawn over the first letters of the finished words, at the same positions, so
  // this must follow YES and NO or the white letters would cover them.
  setcolor(highlightColour);
  outtextxy(112, 86, "Y");
  outtextxy(161, 86, "N");
  EXPECT_EQ(dialog, pixels(95, 67, 195, 104));
  EXPECT_EQ(panel, pixels(0, 54, 92, 115));
}

TEST_F(Match, PlayAgainAnswers) {
  struct Case {
    const char* answer;
    bool again;
  };
  // Script x runs to 639 across a screen 320 wide: 250 lands at 125, inside the YES box, and 330
  // at 165, inside NO. The last case presses on YES but lets go at y 120, below the box, which
  // must count as no answer.
  const Case cases[] = {{"key N\n", false},       {"key n\n", false},
                        {"key Q\n", false},       {"click 330 92\n", false},
                        {"key Y\n", true},        {"key y\n", true},
                        {"click 250 92\n", true}, {"move 250 92\ndown\nmove 250 120\nup\n", false}};
  for (const Case& c : cases) {
    // Everything is set anew for each case, because an answer of yes leaves a freshly dealt match
    // and an answer of no leaves returnToTitle set. A score of 25 against a limit of 20 makes the
    // end due as soon as runMatch starts.
    playerScore = 25;
    computerScore = 0;
    handNumber = 2;
    scoreLimit = 20;
    quitRequested = false;
    returnToTitle = false;
    // True when runMatch came back by itself, false when the script ran out while it was still
    // waiting for input.
    const bool returned =
        runUnder(std::string("move 10 10\n") + c.answer + "move 10 10\n", runMatch);
    if (c.again) {
      // A new match is dealt at once and waits for the first pick.
      EXPECT_FALSE(returned) << c.answer;
      EXPECT_EQ(handNumber, 1) << c.answer;
      EXPECT_EQ(dealtCount, 21) << c.answer;
      EXPECT_FALSE(returnToTitle) << c.answer;
      EXPECT_EQ(playerScore, 0) << c.answer;
    } else if (std::string(c.answer).find("120") != std::string::npos) {
      // This branch is found by the text 120 in the answer, so another case containing those
      // digits would land here too. The question is still open, and the hand number is still that
      // of the finished match.
      EXPECT_FALSE(returned) << "a press that left YES does nothing";
      EXPECT_EQ(handNumber, 2);
    } else {
      EXPECT_TRUE(returned) << c.answer;
      EXPECT_TRUE(returnToTitle) << c.answer;
      EXPECT_EQ(handNumber, 2) << c.answer;
    }
  }
}

TEST_F(Match, AQuitInTheFirstHandBeforeAnyScoreLeavesNoTrace) {
  // Q asks for confirmation and Y gives it. With no hand finished and no points there is nothing
  // to record, unlike the quit at 0 to 0 in the second hand above, which counts one hand and a
  // game played.
  ASSERT_TRUE(runUnder("move 10 10\nkey Q\nmove 10 10\nkey Y\nmove 10 10\n", runMatch));
  EXPECT_FALSE(quitRequested);
  EXPECT_TRUE(returnToTitle);
  EXPECT_EQ(handNumber, 1);
  EXPECT_FALSE(dir.exists("CARDOMAT.STA"));
  EXPECT_FALSE(dir.exists("CARDOMAT.SCR"));
  EXPECT_EQ(countPixels(95, 67, 195, 67, highlightColour), 101) << "no result screen";
  EXPECT_EQ(countPixels(0, 0, 319, 5, highlightColour), 0) << "no winner";
}

// A simple player for whole matches: draws and throws the drawn card away, answers no
// to the knock offer, continues at the end of a hand, and quits once the hand given
// comes; fed one step at a time.
struct SimplePlayer {
  int quitInHand = 0;  // 0: never
  // Counts the steps asked for so far; its remainder by 4 picks the next input.
  int step = 0;
  int resultScreens = 0;
};
// nextSimpleStep takes no arguments and reaches its player through this pointer, which must be set
// before the hook can run.
SimplePlayer* simple = nullptr;

// Far more steps than a match of the simple player takes (some 80): a match that goes
// on hangs, and the player stops, which ends the script.
constexpr int simpleStepsLimit = 2000;

void nextSimpleStep() {
  const int n = simple->step++;
  if (n >= simpleStepsLimit) {
    if (n == simpleStepsLimit) ADD_FAILURE() << "the match still went on in hand " << handNumber;
    // Returning without queueing anything leaves the script empty, which ends it. The failure is
    // reported only on the step that reaches the limit, so further calls do not repeat it.
    return;
  }
  // A cycle of four: D, a mouse move, N, a mouse move. Both keys are sent without looking at the
  // screen, and the N that declines a knock also answers no to PLAY AGAIN ?.
  std::string key = n % 4 == 0 ? "D" : n % 4 == 2 ? "N" : "";
  // In the quitting hand Q takes the place of D and Y that of N; both must change, or the N two
  // steps later would turn down the quit just asked for.
  if (simple->quitInHand > 0 && handNumber >= simple->quitInHand && n % 4 == 0) key = "Q";
  if (simple->quitInHand > 0 && handNumber >= simple->quitInHand && n % 4 == 2) key = "Y";
  if (key.empty()) {
    queueSteps(scriptSteps("move 10 10\n"));
  } else {
    queueSteps(scriptSteps("key " + key + "\n"));
  }
}

class WholeMatch : public Match {
 protected:
  void freshStart() override {
    Match::freshStart();
    simple = &player;
    scriptRunsDry = nextSimpleStep;
  }
  // The hook and the pointer are globals that outlive this object, so they are cleared before the
  // base class cleans up and before player is destroyed.
  void TearDown() override {
    scriptRunsDry = nullptr;
    simple = nullptr;
    Match::TearDown();
  }
  SimplePlayer player;
};

TEST_F(WholeMatch, ALimitOfZeroPlaysOneHand) {
  scoreLimit = 0;
  loadStatistics();
  // The empty script makes the hook supply the input from the first step on.
  ASSERT_TRUE(runUnder("", runMatch, 3));
  EXPECT_EQ(handNumber, 1);
  EXPECT_EQ(handsPlayed, 1);
  EXPECT_EQ(gamesPlayed, 1);
  EXPECT_TRUE(returnToTitle);
}

TEST_F(WholeMatch, AQuitInALaterHandShowsTheResultWithoutThatHand) {
  player.quitInHand = 2;
  loadStatistics();
  ASSERT_TRUE(runUnder("", runMatch, 3));
  // The unfinished second hand is taken off again, so handNumber ends below quitInHand, and from
  // then on the player sends D and N instead of Q and Y.
  EXPECT_EQ(handNumber, 1);
  EXPECT_EQ(handsPlayed, 1);
  EXPECT_EQ(gamesPlayed, 1);
  // Who leads after one hand is left open, so this asks only for some highlighted text where the
  // winner is named.
  EXPECT_NE(countPixels(0, 0, 319, 50, highlightColour), 0) << "the winner's line";
  EXPECT_TRUE(returnToTitle);
}

TEST_F(WholeMatch, AMatchToTheLimitCountsEveryHand) {
  scoreLimit = 60;
  loadStatistics();
  ASSERT_TRUE(runUnder("", runMatch, 5));
  EXPECT_GE(handNumber, 1);
  // Holds because the statistics start without any hands and a match that ends at its limit has no
  // unfinished hand to take off.
  EXPECT_EQ(handsPlayed, handNumber);
  EXPECT_EQ(gamesLost, 1) << "the computer beats a player who never keeps a card";
}

}  // namespace
