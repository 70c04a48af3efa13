// Matches played through the real program: the word GO starts the match, a script
// plays it with a fixed seed, and the pictures (snapshot steps), the exit status and
// the record files show what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/source/script.h"
#include "platform/video/graphics.h"
#include "records/scramble.h"
#include "records/statistics.h"
#include "settings/settings.h"
#include "support/game_fixture.h"
#include "support/program_match.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "table/card_drawing.h"
#include "table/layout.h"
#include "table/score_panel.h"

namespace {

using MatchRun = ProgramMatch;

// The pick prompt, drawn by hand.
void drawPickPromptByHand() {
  // Two frames one pixel apart, 275 to 318 outside and 276 to 317 inside, give the QUIT box a
  // double outline.
  frame(275, 174, 318, 188, frameColour);
  frame(276, 175, 317, 187, frameColour);
  drawTexts({{"QUIT", 284, 175, 15, SMALL_FONT, 5},
             {"PICK A CARD FROM THE DECK OR DISCARD PILE", 4, 182, 15}});
  frame(126, 181, 154, 194, frameColour);
  frame(221, 181, 248, 194, frameColour);
  // The key letters go on last, over letters already drawn in colour 15. Drawn earlier, they would
  // be painted over: Q sits at 284, 175, exactly where QUIT begins.
  drawTexts({{"D", 129, 182, highlightColour},
             {"P", 224, 182, highlightColour},
             {"Q", 284, 175, highlightColour, SMALL_FONT, 5}});
}

// Expected pictures are drawn on the test's own screen with the drawing functions included above,
// then compared with the program's snapshots one rectangle at a time. The snapshots are held in
// vectors, so drawing and clearing here cannot change them.
TEST_F(MatchRun, TheDealAndAStockDrawShowTheCounterAndThePrompts) {
  const ProgramRun run =
      play("move 10 10\n" + snap("dealt.png") + "key D\nmove 10 10\n" + snap("drawn.png"));
  // Nothing in this script leaves the game, so the run has to end because its steps are used up,
  // not with the 0 of a player's QUIT.
  EXPECT_EQ(run.status, scriptEndStatus) << run.output;
  const std::vector<uint8_t> dealt = picture("dealt.png");
  const std::vector<uint8_t> drawn = picture("drawn.png");

  // Each expected picture starts from a cleared screen, or remains of the previous one would enter
  // the comparison.
  cleardevice();
  drawCardBack(stockBackX, stockBackY);
  // The argument counts the cards gone from a deck of 52, not those left: 21 gone leaves 31, and
  // after one draw 22 gone leaves 30.
  drawStockCounter(21);
  EXPECT_EQ(area(dealt, 280, 63, 308, 105), screenArea(280, 63, 308, 105)) << "31 left";
  drawStockCounter(22);
  EXPECT_EQ(area(drawn, 280, 63, 308, 105), screenArea(280, 63, 308, 105)) << "30 left";

  cleardevice();
  drawPickPromptByHand();
  EXPECT_EQ(area(dealt, 0, 171, 319, 199), screenArea(0, 171, 319, 199));
  cleardevice();
  drawTableLabels();
  // The 1 is the hand and the 100 the limit. This test writes no options file, while the tests
  // whose file says 000 expect a limit of 0 here.
  drawScorePanel("PLAYER", 0, 0, 1, 100, frameColour, highlightColour);
  EXPECT_EQ(area(dealt, 0, 54, 92, 115), screenArea(0, 54, 92, 115)) << "the score panel";
  EXPECT_EQ(area(dealt, 200, 106, 319, 116), screenArea(200, 106, 319, 116)) << "the labels";

  cleardevice();
  drawTexts({{"DISCARD FROM HAND, OR DRAWN CARD", 1, 182, 15}, {"D", 132, 182, highlightColour}});
  frame(129, 181, 193, 194, frameColour);
  EXPECT_EQ(area(drawn, 0, 181, 319, 199), screenArea(0, 181, 319, 199));
  // The lambda draws the expected text while the arguments are being evaluated. Their order does
  // not matter, because the other side reads a stored picture and not the screen.
  EXPECT_EQ(area(drawn, 119, 108, 180, 116), [&] {
    cleardevice();
    drawTexts({{"CARD DRAWN", 119, 108, 15}});
    return screenArea(119, 108, 180, 116);
  }());
}

// One match of the table: the text for failure messages, the knocking option, the seed that leads
// to the ending, the ending the pictures must show, and the headline of the result screen. The
// headline also decides whether a lost game is expected.
struct HandCase {
  const char* shows;
  bool knocking;
  int seed;
  const char* ending;
  const char* winner;
};

// The player's script is the same in each case, so the seed and the knocking option alone choose
// the ending. The ending is read from the pictures, the outcome from the statistics record and the
// result screen.
TEST_F(MatchRun, OneHandMatchesEndAsTheirHandEnded) {
  // A limit of 0 from the options file: every match is one hand.
  const HandCase cases[] = {
      {"the computer goes gin", false, 1, "gin", "COMPUTER WINS !!!"},
      {"the stock runs out", false, 3, "dead stock", "NOBODY WINS"},
      {"the computer knocks", true, 9, "computer knocks", "COMPUTER WINS !!!"},
  };
  for (const HandCase& c : cases) {
    // Each case expects exactly one game in the record and looks through pictures of the same
    // names, so nothing of the case before may remain.
    emptyDir();
    dir.write("CARDOMAT.CFG",
              std::string("PLAYER  000TFFF") + (c.knocking ? "T" : "F") + "155\r\n");
    // Sixty rounds are more than the hand needs. The D and P keys left over do not answer PLAY
    // AGAIN, so the result still stands there for its snapshot until N is pressed.
    const ProgramRun run =
        play(neverKeeping(60, dir.file("shot")) + snap("result.png") + "key N\nmove 10 10\n" +
                 snap("title.png") + "key Q\nmove 10 10\nwait 7\nmove 10 10\n",
             c.seed);
    EXPECT_EQ(run.status, 0) << c.shows << ": " << run.output;
    std::string ending;
    // The pictures are searched in the order they were taken, D before P in each round. The inner
    // check keeps the first ending found from being overwritten by the P picture of the same
    // round.
    for (int i = 0; i < 60 && ending.empty(); ++i) {
      for (const char* key : {"D", "P"}) {
        if (ending.empty())
          ending = endingShown(picture("shot" + std::to_string(i) + key + ".png"));
      }
    }
    EXPECT_EQ(ending, c.ending) << c.shows;
    const StatsNumbers numbers = record();
    EXPECT_EQ(numbers.gamesPlayed, 1) << c.shows;
    EXPECT_EQ(numbers.handsPlayed, 1) << c.shows;
    // A dead stock has no winner: the game counts as played, but neither as lost nor as won.
    EXPECT_EQ(numbers.gamesLost, std::string(c.winner) == "COMPUTER WINS !!!" ? 1 : 0) << c.shows;
    EXPECT_EQ(numbers.gamesWon, 0) << c.shows;
    EXPECT_FALSE(dir.exists("CARDOMAT.SCR")) << c.shows << ": no average, no high score";

    const std::vector<uint8_t> result = picture("result.png");
    cleardevice();
    drawTexts({{c.winner, 10, 10, highlightColour, TRIPLEX_FONT, 4},
               {"YOUR AVERAGE SCORE PER HAND WAS : ", 10, 137, frameColour},
               {"0", 217, 137, highlightColour},
               {"YOU DID NOT MAKE THE TOP SCORES LIST.", 10, 165, frameColour},
               {" PLAY AGAIN ?", 105, 71, 15},
               {"YES", 112, 86, 15, SMALL_FONT, 5},
               {"NO", 161, 86, 15, SMALL_FONT, 5},
               {"Y", 112, 86, highlightColour, SMALL_FONT, 5},
               {"N", 161, 86, highlightColour, SMALL_FONT, 5}});
    frame(95, 67, 195, 104, highlightColour);
    frame(105, 85, 140, 99, frameColour);
    frame(150, 85, 185, 99, frameColour);
    // Three bands are compared: the headline, the question box and the lines at the bottom. What
    // lies between them, such as the hand number at row 55, is not drawn here and so is left out.
    EXPECT_EQ(area(result, 0, 0, 319, 50), screenArea(0, 0, 319, 50)) << c.shows;
    EXPECT_EQ(area(result, 95, 67, 195, 104), screenArea(95, 67, 195, 104)) << c.shows;
    EXPECT_EQ(area(result, 0, 130, 319, 199), screenArea(0, 130, 319, 199)) << c.shows;
    EXPECT_NE(area(picture("title.png"), 0, 0, 319, 50), area(result, 0, 0, 319, 50))
        << c.shows << ": NO went back to the title";
  }
}

// The cards dealt are not known to this test. It compares pictures of one run with each other,
// before and after each key, and draws by hand just the prompts and the question box.
TEST_F(MatchRun, UndoHintsAndAQuitRefusedThenConfirmedInTheFirstHand) {
  const ProgramRun run =
      play("move 10 10\n" + snap("start.png") + "key P\nmove 10 10\n" + snap("taken.png") +
           "key H\nmove 10 10\n" + snap("discard_hint.png") + "key U\nmove 10 10\n" +
           snap("undone.png") + "key H\nmove 10 10\n" + snap("pick_hint.png") +
           "key Q\nmove 10 10\n" + snap("quit.png") + "key N\nmove 10 10\n" + snap("no.png") +
           "key Q\nmove 10 10\nkey Y\nmove 10 10\n" + snap("title.png") +
           "key Q\nmove 10 10\nwait 7\nmove 10 10\n");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::vector<uint8_t> start = picture("start.png");
  const std::vector<uint8_t> taken = picture("taken.png");
  const std::vector<uint8_t> undone = picture("undone.png");

  // The pile card moves to the drawn card's place and comes back with the undo.
  EXPECT_EQ(area(taken, 130, 63, 158, 105), area(start, 240, 63, 268, 105));
  EXPECT_EQ(area(undone, 240, 63, 268, 105), area(start, 240, 63, 268, 105));
  EXPECT_EQ(area(undone, 0, 0, 319, 55), area(start, 0, 0, 319, 55)) << "the computer did not move";
  EXPECT_EQ(area(undone, 0, 120, 319, 199), area(start, 0, 120, 319, 199)) << "hand and prompt";
  cleardevice();
  drawTexts({{"DISCARD FROM HAND, DRAWN CARD, OR UNDO CARD DRAWN", 1, 182, 15},
             {"D", 114, 182, highlightColour},
             {"U", 204, 182, highlightColour}});
  frame(111, 181, 175, 194, frameColour);
  frame(201, 181, 229, 194, frameColour);
  EXPECT_EQ(area(taken, 0, 181, 319, 199), screenArea(0, 181, 319, 199));

  // A hint in each phase: a white bar over a card, nothing else changed.
  const auto whiteBars = [](const std::vector<uint8_t>& shot, int row) {
    int count = 0;
    // A picture holds one entry per pixel in rows of 320, so pixel 10 of row 59 is entry 59 * 320
    // + 10 = 18890.
    for (int x = 0; x < 320; ++x) count += shot[std::size_t(row) * 320 + std::size_t(x)] == 3;
    return count;
  };
  const std::vector<uint8_t> discardHint = picture("discard_hint.png");
  // A card is 29 pixels wide (130 to 158). The hint may point at a card of the hand (row 121) or
  // at the drawn card (row 59); the sum of 29 accepts either, but not both or none.
  EXPECT_EQ(whiteBars(discardHint, 121) + whiteBars(discardHint, 59), 29) << "the discard hint";
  EXPECT_EQ(area(discardHint, 0, 125, 319, 199), area(taken, 0, 125, 319, 199));
  const std::vector<uint8_t> pickHint = picture("pick_hint.png");
  EXPECT_EQ(whiteBars(pickHint, 59), 29) << "the pick hint over the pile or the stock";
  EXPECT_EQ(area(pickHint, 0, 61, 319, 199), area(undone, 0, 61, 319, 199));

  // QUIT asks; NO gives back the table as it was, hint and all.
  cleardevice();
  frame(95, 67, 195, 104, highlightColour);
  frame(105, 85, 140, 99, frameColour);
  frame(150, 85, 185, 99, frameColour);
  drawTexts({{" REALLY QUIT ?", 105, 71, 15},
             {"YES", 112, 86, 15, SMALL_FONT, 5},
             {"NO", 161, 86, 15, SMALL_FONT, 5},
             {"Y", 112, 86, highlightColour, SMALL_FONT, 5},
             {"N", 161, 86, highlightColour, SMALL_FONT, 5}});
  const std::vector<uint8_t> quit = picture("quit.png");
  EXPECT_EQ(area(quit, 95, 67, 195, 104), screenArea(95, 67, 195, 104));
  // Columns 0 to 250 and rows 181 to 194 are 251 * 14 = 3514 pixels, all of which must be 0. The
  // strip ends left of the QUIT box, which begins at 275.
  const std::vector<int> promptRows = area(quit, 0, 181, 250, 194);
  EXPECT_EQ(std::count(promptRows.begin(), promptRows.end(), 0), 251 * 14) << "prompt removed";
  // The whole picture is compared, so the prompt that was cleared for the question must be back as
  // well.
  EXPECT_EQ(picture("no.png"), pickHint);

  // YES in the first hand, before any score: back to the title, no record of a match.
  EXPECT_NE(area(picture("title.png"), 0, 0, 319, 50), area(start, 0, 0, 319, 50));
  const StatsNumbers numbers = record();
  EXPECT_EQ(numbers.gamesPlayed, 0);
  EXPECT_EQ(numbers.handsPlayed, 0);
  EXPECT_FALSE(dir.exists("CARDOMAT.SCR"));
}

// Q at the question answers like N. Where the new hand shows, the script needs one more Q and Y to
// reach the title, so that the closing Q ends the program in all three cases.
TEST_F(MatchRun, PlayAgainDealsAtOnceOrGoesBackToTheTitle) {
  struct Case {
    const char* answer;
    bool again;
  };
  const Case cases[] = {{"key N\n", false}, {"key Q\n", false}, {"key Y\n", true}};
  for (const Case& c : cases) {
    emptyDir();
    dir.write("CARDOMAT.CFG", "PLAYER  000TFFFT155\r\n");
    std::string script;
    for (int i = 0; i < 60; ++i) script += "key D\nmove 10 10\nkey P\nmove 10 10\n";
    // The new match is quit in its first hand: it leaves no trace.
    const ProgramRun run = play(script + c.answer + "move 10 10\n" + snap("after.png") +
                                    (c.again ? "key Q\nmove 10 10\nkey Y\nmove 10 10\n" : "") +
                                    "key Q\nmove 10 10\nwait 7\nmove 10 10\n",
                                2);
    EXPECT_EQ(run.status, 0) << c.answer << run.output;
    const StatsNumbers numbers = record();
    EXPECT_EQ(numbers.gamesPlayed, 1) << c.answer;
    EXPECT_EQ(numbers.handsPlayed, 1) << c.answer;
    // A new deal shows the first hand's panel; the title does not.
    cleardevice();
    drawScorePanel("PLAYER", 0, 0, 1, 0, frameColour, highlightColour);
    // Kept as a value and not expected outright, since N and Q must not show the panel and Y must.
    const bool dealt = area(picture("after.png"), 0, 54, 92, 115) == screenArea(0, 54, 92, 115);
    EXPECT_EQ(dealt, c.again) << c.answer;
  }
}

TEST_F(MatchRun, AMatchToTheLimitCountsItsHands) {
  std::string script;
  // The rounds must outlast the whole match. With too few, the N and Q after them would fall into
  // a hand still being played, where Q asks REALLY QUIT.
  for (int i = 0; i < 200; ++i) script += "key D\nmove 10 10\nkey P\nmove 10 10\n";
  const ProgramRun run =
      play(script + snap("result.png") + "key N\nmove 10 10\nkey Q\nmove 10 10\nwait 7\n", 5);
  EXPECT_EQ(run.status, 0) << run.output;
  const StatsNumbers numbers = record();
  EXPECT_EQ(numbers.gamesPlayed, 1);
  EXPECT_EQ(numbers.gamesLost, 1);
  EXPECT_GT(numbers.handsPlayed, 1);
  const std::vector<uint8_t> result = picture("result.png");
  cleardevice();
  // The hand number is taken from the statistics record, so the screen and the file must agree on
  // how many hands were played.
  drawTexts({{"COMPUTER WINS !!!", 10, 10, highlightColour, TRIPLEX_FONT, 4},
             {"HAND " + formatNumber(numbers.handsPlayed, 0), 30, 55, highlightColour},
             {"PLAY TO 100", 15, 106, highlightColour}});
  EXPECT_EQ(area(result, 0, 0, 319, 64), screenArea(0, 0, 319, 64));
  EXPECT_EQ(area(result, 0, 105, 92, 115), screenArea(0, 105, 92, 115));
}

TEST_F(MatchRun, AQuitInTheSecondHandEndsTheMatchWithoutThatHand) {
  // The first run finds where the first hand ends; the second plays the same steps up
  // to there, goes on, and quits the second hand.
  const std::string firstHand = neverKeeping(60, dir.file("shot"));
  ProgramRun run = play(firstHand, 9);
  std::string shot;
  // Besides the ending, the call gives back in shot the name of the picture that shows it; the
  // second script is cut at that picture.
  ASSERT_EQ(endingOfHand(60, "shot", shot), "computer knocks");
  const std::string upToTheEnd = "snapshot " + dir.file(shot) + "\n";
  // The first script is kept up to its step for that picture, and the step is put back. No later D
  // or P is pressed, so the space key meets the end of the hand just as the first run showed it.
  const std::string script = firstHand.substr(0, firstHand.find(upToTheEnd)) + upToTheEnd +
                             "key space\nmove 10 10\n" + snap("second.png") +
                             "key Q\nmove 10 10\nkey Y\nmove 10 10\n" + snap("result.png") +
                             "key N\nmove 10 10\nkey Q\nmove 10 10\nwait 7\nmove 10 10\n";
  // The second run must deal afresh. A match cut off by the end of its script stays in
  // CARDOMAT.LOG and would be taken up again, and statistics already written would be added to.
  emptyDir();
  run = play(script, 9);
  EXPECT_EQ(run.status, 0) << run.output;
  const StatsNumbers numbers = record();
  EXPECT_EQ(numbers.gamesPlayed, 1);
  // The computer won the first hand, so quitting now loses the match. A quit in the first hand,
  // before any score, leaves no record.
  EXPECT_EQ(numbers.gamesLost, 1);
  EXPECT_EQ(numbers.handsPlayed, 1) << "the second hand does not count";
  cleardevice();
  drawTexts({{"HAND 2", 30, 55, highlightColour}});
  EXPECT_TRUE(textShown(picture("second.png")));
  cleardevice();
  drawTexts({{"COMPUTER WINS !!!", 10, 10, highlightColour, TRIPLEX_FONT, 4},
             {"HAND 1", 30, 55, highlightColour}});
  EXPECT_EQ(area(picture("result.png"), 0, 0, 319, 64), screenArea(0, 0, 319, 64));
}

TEST_F(MatchRun, PlayToGinEndsTheKnockOffersOfTheHand) {
  // Seed 365 deals a hand with 6 points of deadwood: the first discard is offered the
  // knock, and PLAY TO GIN (the never-keeping player's P) ends the offers.
  dir.write("CARDOMAT.CFG", "PLAYER  000TFFFT155\r\n");
  const ProgramRun run = play(neverKeeping(60, dir.file("shot")), 365);
  // The limit of 0 ends the match with this hand, but no N or Q follows the rounds, so the script
  // runs out with the program still open.
  EXPECT_EQ(run.status, scriptEndStatus) << run.output;
  const auto offered = [&](const std::string& shot) {
    cleardevice();
    drawTexts({{"WANT TO KNOCK?", 105, 65, 15}});
    return textShown(picture(shot));
  };
  // Without this first offer, its absence from the later pictures would prove nothing, so the test
  // stops here.
  ASSERT_TRUE(offered("shot1P.png")) << "the first discard is offered the knock";
  std::string end;
  ASSERT_NE(endingOfHand(60, "shot", end), "");
  int later = 0;
  // The search ends at the round whose D picture shows the end of the hand: with shot7D.png,
  // rounds 2 to 6 are checked, ten pictures in all.
  for (int i = 2; i < 60 && "shot" + std::to_string(i) + "D.png" != end; ++i) {
    for (const char* key : {"D", "P"}) {
      EXPECT_FALSE(offered("shot" + std::to_string(i) + key + ".png")) << i << key;
      ++later;
    }
  }
  // Each round adds two pictures, so more than 4 means at least three rounds without an offer.
  EXPECT_GT(later, 4) << "the hand went on after PLAY TO GIN";
}

}  // namespace
