/*
 * Plays a match hand by hand, then shows its result and asks for another. runMatch loops over
 * dealHand and playTurns, and the outcome comes back through shared state: the scores, handNumber
 * and quitRequested. Before a deal that state decides whether the match is dropped or goes to
 * endOfMatch, which works out the average, has the log count the match and draws the result. YES
 * stays in the loop with a fresh match; NO leaves runMatch.
 */
#include "play/match.h"

#include <cmath>
#include <string>

#include "cards/cards.h"
#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/devices/mouse.h"
#include "platform/video/graphics.h"
#include "play/match_log.h"
#include "play/player_turn.h"
#include "play/yes_no_dialog.h"
#include "records/record_file.h"
#include "settings/settings.h"
#include "table/card_drawing.h"
#include "table/layout.h"
#include "table/score_panel.h"

namespace {

// The cards are drawn only after arrangeHand, so the screen shows them in their arranged slots.
// The player's ten leave the stock first, then the computer's ten, then the upcard.
void dealPlayerCards() {
  for (int k = 1; k <= 10; ++k) playerHand[k] = drawFromStock();
  arrangeHand(playerHand);
  cardY = playerRowY;
  for (int k = 1; k <= 10; ++k) {
    cardX = slotX(k);
    drawCard(playerHand[k].rank, playerHand[k].suit);
  }
}

void dealComputerCards() {
  for (int k = 1; k <= 10; ++k) computerHand[k] = drawFromStock();
  arrangeHand(computerHand);
  for (int k = 1; k <= 10; ++k) drawCardBack(computerBackX(k), computerBackY);
}

void drawPanel() {
  drawScorePanel(playerName, playerScore, computerScore, handNumber, scoreLimit, frameColour,
                 highlightColour);
}

void turnUpCard() {
  const Card upcard = drawFromStock();
  discardCount = 1;
  discardPile[1] = upcard;
  if (oklahoma) upcardSuit = upcard.suit;
  knockLimit = knockLimitFor(upcard.rank);
  cardX = pilePlace.x;
  cardY = pilePlace.y;
  drawCard(upcard.rank, upcard.suit);
  drawKnockCard(upcard.rank, upcard.suit);
}

bool playerWon() { return playerScore > computerScore; }
bool computerWon() { return computerScore > playerScore; }

int roundedAverage() {
  // endOfMatch can lower handNumber to 0, when a quit first hand does not count.
  if (handNumber == 0) return 0;
  return static_cast<int>(std::round(static_cast<double>(playerScore) / handNumber));
}

enum AgainAnswer { againYes, againNo };

// The boxes compare whole rows.
// clang-format off
constexpr ChoiceRow againRows[] = {
    {againYes, {210, 85, 280, 99}, true, "Y",  {210, 85, 280, 99}, yesFrame, yesLabel},
    {againNo,  {300, 85, 370, 99}, true, "NQ", {300, 85, 370, 99}, noFrame,  noLabel},
};
// clang-format on

void drawResultScreen() {
  clearviewport();
  drawPanel();
  drawYesNoDialog(" PLAY AGAIN ?", againRows[0], againRows[1]);
}

void drawWinner() {
  setcolor(highlightColour);  // as the dialog left it
  settextstyle(TRIPLEX_FONT, 0, 4);
  if (playerWon()) {
    outtextxy(10, 10, playerName + " WINS !!!");
  } else if (computerWon()) {
    outtextxy(10, 10, "COMPUTER WINS !!!");
  } else {
    outtextxy(10, 10, "NOBODY WINS");
  }
}

void drawAverageLines() {
  hidePointer();
  setcolor(frameColour);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(10, 137, "YOUR AVERAGE SCORE PER HAND WAS : ");
  setcolor(highlightColour);
  outtextxy(217, 137, formatNumber(matchAverage, 0));
  setcolor(frameColour);
  if (highScorePlace > 0) {
    outtextxy(10, 165, "YOU MADE THE TOP SCORES LIST, RANK : " + formatNumber(highScorePlace, 0));
  } else if (!noDisk) {
    outtextxy(10, 165, "YOU DID NOT MAKE THE TOP SCORES LIST.");
  }
}

// True for YES: a new match is dealt at once.
bool playAgain() {
  // The scores go before the question: the title and a new match both start from 0.
  playerScore = computerScore = 0;
  lastKey = noKey;
  while (true) {
    pollInputOnce();
    const int taken = rowTakenInPoll(againRows, false);
    if (taken < 0 || !confirmRow(againRows[taken])) continue;
    if (againRows[taken].choice == againNo) {
      returnToTitle = true;
      return false;
    }
    // Must come before beginAnother in runMatch, which records the state the new match starts
    // from.
    resetMatchState();
    showPointer();
    return true;
  }
}

// The result screen, the records, and PLAY AGAIN ?; true for YES.
bool endOfMatch(MatchLog& log) {
  finalPlayerScore = playerScore;
  // The last hand counts when it reached the limit (or the match has none) and was not quit.
  const bool limitReached = scoreLimit <= 0 || scoreLimitReached();
  // Quit during hand 4 at 60 points with a limit of 100, three hands count and the average is 60 /
  // 3 = 20.
  if (!limitReached || quitRequested) --handNumber;
  matchAverage = roundedAverage();
  drawResultScreen();
  drawWinner();
  showPointer();
  // Has to precede drawAverageLines, which reads the highScorePlace set by the count.
  log.count();
  drawAverageLines();
  return playAgain();
}

}  // namespace

bool quitBeforeAnyScore() {
  return playerScore == 0 && computerScore == 0 && handNumber == 1 && quitRequested;
}

bool matchIsOver() {
  // With a limit of 0, the handNumber test lets the first hand be dealt before the match can end.
  return scoreLimitReached() || (handNumber > 0 && scoreLimit == 0) || quitRequested;
}

int knockLimitFor(int upcardRank) {
  // Under Oklahoma with knocking on, rank 13 gives 10, rank 7 gives 7 and rank 1 gives 0, where
  // the computer can knock only without deadwood.
  int limit = oklahoma ? upcardRank : 10;
  if (limit > 10) limit = 10;
  if (limit == 1) limit = 0;
  if (!knocking) limit = 0;
  return limit;
}

void dealHand() {
  resetHandState();
  newDeck();
  ++handNumber;
  hidePointer();
  clearviewport();
  dealPlayerCards();
  dealComputerCards();
  drawPanel();
  drawCardBack(stockBackX, stockBackY);
  drawTableLabels();
  turnUpCard();
}

void runMatch() {
  // The destructor clears the flag on every return. Declared before log, it is destroyed after it,
  // so the flag is still set while the log takes back the player's settings.
  struct UnderWay {
    UnderWay() { matchUnderWay = true; }
    ~UnderWay() { matchUnderWay = false; }
  } underWay;
  MatchLog log;
  if (log.heldByAnother()) {
    returnToTitle = true;
    return;
  }
  while (true) {
    // Asked first, since a quit also makes matchIsOver true and would send the match to the
    // records.
    if (quitBeforeAnyScore()) {
      log.drop();
      quitRequested = false;
      return;
    }
    if (matchIsOver()) {
      if (!endOfMatch(log)) return;
      log.beginAnother();
    }
    dealHand();
    playTurns();
  }
}
