#include "play/player_turn.h"

#include <array>
#include <span>
#include <string>

#include "cards/cards.h"
#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/devices/mouse.h"
#include "platform/video/graphics.h"
#include "play/computer_turn.h"
#include "play/discard_choice.h"
#include "play/gin_settlement.h"
#include "play/knock_settlement.h"
#include "play/quit_dialog.h"
#include "play/take_or_draw.h"
#include "play/turn_boundary.h"
#include "play/unmatched.h"
#include "screen/choice_row.h"
#include "settings/settings.h"
#include "table/card_drawing.h"
#include "table/layout.h"

namespace {

enum PickChoice { takePile, drawStock, quitPick };

// The pile's frames as the pick phase flashes them.
constexpr FrameLine pileOuter = {240, 63, 268, 105, highlightColour, 15};
constexpr FrameLine pileInner = {241, 64, 267, 104, 0, 15};
constexpr ChoiceFrame pileFrames = {{pileOuter, pileInner}, 2};

// The table box of a key choice counts above the message line, its message-line box
// (the row named last) below it.
// clang-format off
constexpr ChoiceRow pickRows[] = {
    // choice   pointer area          rows   keys HitBox
    //   frame                                            label: text, hot letter
    {takePile,  {480, 110, 539, 186}, false, "P", {480,  63, 539, 106},
     pileFrames, {}, -1, 1},
    {takePile,  {442, 318, 496, 340}, false, "",  {442, 181, 496, 194},
     boxFrame(221, 181, 248, 194),                        {nullptr, 0, 182, 'P', 224, 4}},
    {drawStock, {560, 110, 619, 186}, false, "D", {560,  63, 619, 106},
     {{{280, 63, 308, 105, frameColour, highlightColour}}, 1}, {}, -1, 3},
    {drawStock, {252, 318, 308, 340}, false, "",  {252, 181, 308, 194},
     boxFrame(126, 181, 154, 194),                        {nullptr, 0, 182, 'D', 129, 4}},
    {quitPick,  {550, 308, 636, 329}, false, "Q", {550, 176, 636, 188},
     doubleFrame(quitButtonOuter, quitButtonInner),       {"QUIT", 284, 175, 'Q', 284, 5}},
};
// clang-format on
constexpr int pileWordRow = 1, stockWordRow = 3, quitRow = 4;

// The discard phase's choices: hand slots 1..10, the drawn card, undo.
constexpr int drawnCardChoice = 11;
constexpr int undoChoice = 12;

// Rows 0..9 the hand slots, 10 the "DRAWN CARD" box, 11 the pile, 12 the drawn
// card, 13 and 14 the undo rows (only after a pile take).
constexpr int drawnBoxRow = 10, drawnPileRow = 11, drawnCardRow = 12, undoCardRow = 13;
constexpr int undoBoxRow = 14;
using DiscardRows = std::array<ChoiceRow, 15>;

const char* const slotKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};

DiscardRows discardRows(int offset) {
  DiscardRows rows{};
  for (int k = 1; k <= 10; ++k) {
    const int x = slotX(k), sx = screenX(x);
    rows[std::size_t(k - 1)] = {
        k,
        {x, 220, x + 60, 297},
        false,
        slotKeys[k - 1],
        {uint16_t(x), 125, uint16_t(x + 56), 167},
        {{{sx, 125, sx + 28, 167, highlightColour, 15}, {sx + 1, 126, sx + 27, 166, 0, 15}}, 2},
        {nullptr, 0, slotDigitsRow, slotKeys[k - 1][0], 32 * k - 19}};
  }
  const int x1 = 222 + 2 * offset, x2 = 350 + 2 * offset;
  rows[drawnBoxRow] = {drawnCardChoice,
                       {x1, 318, x2, 340},
                       false,
                       "D",
                       {uint16_t(x1), 181, uint16_t(x2), 194},
                       boxFrame(111 + offset, 181, 175 + offset, 194),
                       {nullptr, 0, 182, 'D', 114 + offset},
                       drawnPileRow};
  rows[drawnPileRow] = {drawnCardChoice, {480, 110, 537, 185}, false, "", {480, 63, 537, 105},
                        pileFrames};
  rows[drawnCardRow] = {drawnCardChoice, {258, 110, 316, 185}, false, "", {258, 63, 316, 105},
                        pileFrames};
  rows[undoCardRow] = {undoChoice,
                       {260, 110, 319, 186},
                       false,
                       "U",
                       {260, 63, 319, 106},
                       {{{130, 63, 159, 106, highlightColour, 15}, {131, 64, 158, 105, 0, 15}}, 2},
                       {},
                       -1,
                       undoBoxRow};
  rows[undoBoxRow] = {undoChoice,
                      {402, 318, 458, 340},
                      false,
                      "",
                      {402, 181, 458, 194},
                      boxFrame(201, 181, 229, 194),
                      {nullptr, 0, 182, 'U', 204}};
  return rows;
}

// The rows of this discard phase: the undo rows only after a pile take.
std::span<const ChoiceRow> shownRows(const DiscardRows& rows) {
  return std::span<const ChoiceRow>(rows).first(fromStock ? undoCardRow : rows.size());
}

bool turnGoesOn() { return !scoreLimitReached() && !returnToTitle; }

// The hint request's wait: the whole screen is its box.
void waitForHintRelease() {
  HitBox = {0, 0, 639, 199};
  waitForRelease();
  hintMode = true;
}

// Removes any hint bar over the pile and the stock, and the pick prompt's text.
void erasePickMarks() {
  setfillstyle(1, 0);
  bar(240, 58, 310, 62);
  bar(0, 177, 250, 195);
}

// True when the take was undone.
bool takeFromPile() {
  erasePickMarks();
  cardX = pilePlace.x;
  cardY = pilePlace.y;
  if (discardCount > 1) {
    drawCard(discardPile[discardCount - 1].rank, discardPile[discardCount - 1].suit);
  } else {
    bar(240, 58, 269, 107);
  }
  cardX = drawnCardPlace.x;
  drawCard(discardPile[discardCount].rank, discardPile[discardCount].suit);
  drawnCard = Card{discardPile[discardCount].rank, discardPile[discardCount].suit, 0};
  notePileTake(playerTakes, drawnCard);
  --discardCount;
  fromStock = false;
  return discardPhase();
}

// False when the draw took the 51st card and ended the hand.
bool drawFromTheStock() {
  cardX = drawnCardPlace.x;
  cardY = drawnCardPlace.y;
  erasePickMarks();
  setcolor(highlightColour);
  rectangle(280, 63, 308, 105);
  notePileLeft(playerTakes);
  const Card card = drawFromStock();
  if (returnToTitle) return false;
  drawCard(card.rank, card.suit);
  drawnCard = Card{card.rank, card.suit, 0};
  fromStock = true;
  discardPhase();
  return true;
}

// After a completed pick: the computer moves unless the hand is over or the pick was undone.
void endOfTurn(bool undone) {
  if (returnToTitle) return;
  if (!undone) {
    computerTurn();
    if (returnToTitle) return;
  }
  hidePointer();
  drawPickPrompt();
  reachTurnBoundary();
}

void pickPoll() {
  pollInputOnce();
  if (hintPress() || lastKey == 'H') {
    waitForHintRelease();
    takeOrDraw(playerHand);
    return;
  }
  const int taken = rowTakenInPoll(pickRows, pointerBelow(messageLineY));
  if (taken < 0) return;
  const ChoiceRow& row = pickRows[taken];
  if (!confirmRow(row)) return;
  switch (row.choice) {
    case takePile: endOfTurn(takeFromPile()); break;
    case drawStock:
      if (drawFromTheStock()) endOfTurn(false);
      break;
    case quitPick:
      if (!confirmQuit()) {
        drawPickPrompt();
        showPointer();
      }
      break;
  }
}

void drawDiscardPrompt(const DiscardRows& rows) {
  setfillstyle(1, 0);
  bar(274, 171, 319, 191);
  setcolor(15);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(cardDrawnLabel.x, cardDrawnLabel.y, cardDrawnLabel.text);
  const std::string tail = fromStock ? "OR DRAWN CARD" : "DRAWN CARD, OR UNDO CARD DRAWN";
  outtextxy(1, 182, "DISCARD FROM HAND, " + tail);
  restoreRow(rows[drawnBoxRow]);
  if (!fromStock) restoreRow(rows[undoBoxRow]);
  setcolor(highlightColour);
  drawHotLetters(shownRows(rows));
  hintMode = false;
}

// The hint bar over a hand card goes; one over the drawn card goes with its place.
void eraseHandHintBar() {
  if (!hintMode || hintX % 64 != 0) return;
  setfillstyle(1, 0);
  bar(hintX / 2, 121, (hintX + 59) / 2, 123);
}

// The drawn card's three boxes: the outer pile frame, the inner one only for the
// table box above row 114, and the pile's frames restored as the pile now stands.
bool confirmDrawnCard(const ChoiceRow& row, bool tableBox) {
  ChoiceFrame flash = row.frame;
  ChoiceFrame restore = row.frame;
  if (tableBox) {
    if (pointerY >= 200 * yScale) flash.count = 1;
    if (discardCount == 0)
      restore = boxFrame(pileOuter.x1, pileOuter.y1, pileOuter.x2, pileOuter.y2, 0);
  }
  const bool through = pressChoice(row.hitBox, flash);
  restoreFrame(restore);
  if (!through) return false;
  eraseHandHintBar();
  return true;
}

int discardPoll(const DiscardRows& rows) {
  const std::span<const ChoiceRow> shown = shownRows(rows);
  while (true) {
    pollInputOnce();
    if (hintPress() || lastKey == 'H') {
      waitForHintRelease();
      chooseDiscard(playerHand);
      continue;
    }
    const int taken = rowTakenInPoll(shown, pointerBelow(messageLineY));
    if (taken < 0) continue;
    const ChoiceRow& row = rows[std::size_t(taken)];
    if (row.choice == drawnCardChoice) {
      if (confirmDrawnCard(row, taken != drawnBoxRow)) return drawnCardChoice;
    } else if (row.choice == undoChoice) {
      if (confirmRow(row)) {
        eraseHandHintBar();
        return undoChoice;
      }
    } else if (confirmRow(row)) {
      return row.choice;
    }
  }
}

void redrawPlayerHand() {
  setfillstyle(1, 0);
  bar(0, 121, 319, 123);
  cardY = playerRowY;
  for (int k = 1; k <= 10; ++k) {
    cardX = slotX(k);
    drawCard(playerHand[k].rank, playerHand[k].suit);
  }
}

void discardFromHand(int k) {
  cardX = slotX(k);
  cardY = 219;  // the slot's row on the screen, without its meld mark
  drawCard(drawnCard.rank, drawnCard.suit);
  const Card old = playerHand[k];
  cardX = pilePlace.x;
  cardY = pilePlace.y;
  drawCard(old.rank, old.suit);
  playerHand[k] = Card{drawnCard.rank, drawnCard.suit, 0};
  ++discardCount;
  discardPile[discardCount] = Card{old.rank, old.suit, 0};
  notePassed(playerTakes, old);
  arrangeHand(playerHand);
  redrawPlayerHand();
}

void completeDiscard(int choice) {
  hidePointer();
  setfillstyle(1, 0);
  bar(115, 57, 183, 119);
  bar(0, 169, 315, 198);
  if (choice <= 10) {
    discardFromHand(choice);
  } else {
    ++discardCount;
    discardPile[discardCount] = Card{drawnCard.rank, drawnCard.suit, 0};
    notePassed(playerTakes, drawnCard);
    cardX = pilePlace.x;
    cardY = pilePlace.y;
    drawCard(drawnCard.rank, drawnCard.suit);
  }
  fromStock = false;
}

enum KnockAnswer { knockYes, knockNo, knockPlayToGin };

// The dialog's boxes compare rows; a key takes the table card's HitBox when the
// pointer lies right of x 400. The frame is always the dialog box's.
// clang-format off
constexpr ChoiceRow knockRows[] = {
    {knockYes,       {210,  78, 280,  92}, true,  "YK", {210, 78, 280,  92},
     boxFrame(105, 78, 140, 92),  {"YES", 112, 79, 'Y', 112, 5}, -1, 1},
    {knockYes,       {400, 110, 459, 186}, false, "",   {400, 63, 459, 106},
     boxFrame(105, 78, 140, 92)},
    {knockNo,        {300,  78, 370,  92}, true,  "N",  {300, 78, 370,  92},
     boxFrame(150, 78, 185, 92),  {"NO", 161, 79, 'N', 161, 5}, -1, 3},
    {knockNo,        {480, 110, 539, 186}, false, "",   {480, 63, 539, 106},
     boxFrame(150, 78, 185, 92)},
    {knockPlayToGin, {210,  97, 370, 111}, true,  "P",  {210, 97, 370, 111},
     boxFrame(105, 97, 185, 111), {"PLAY TO GIN", 112, 99, 'P', 112, 4}},
};
// clang-format on

void drawKnockDialog() {
  setcolor(highlightColour);
  rectangle(95, 63, 195, 115);
  for (int row : {0, 2, 4}) restoreRow(knockRows[row]);
  setcolor(15);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(105, 65, "WANT TO KNOCK?");
  drawRowTexts(knockRows);
  setcolor(highlightColour);
  drawHotLetters(knockRows);
  setfillstyle(1, 0);
  bar(0, 181, 250, 194);
}

int knockAnswer() {
  while (true) {
    pollInputOnce();
    const int taken = rowTakenInPoll(knockRows, pointerX >= 400);
    if (taken < 0) continue;
    const ChoiceRow& row = knockRows[taken];
    if (confirmRow(row)) return row.choice;
  }
}

void offerKnock() {
  drawKnockDialog();
  const int answer = knockAnswer();
  setfillstyle(1, 0);
  bar(95, 63, 195, 115);
  if (answer == knockYes) {
    knockSettlement(1);
  } else if (answer == knockPlayToGin) {
    playToGin = true;
  }
}

}  // namespace

void drawPickPrompt() {
  restoreRow(pickRows[quitRow]);
  setcolor(15);
  drawRowTexts(pickRows);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(4, 182, "PICK A CARD FROM THE DECK OR DISCARD PILE");
  restoreRow(pickRows[stockWordRow]);
  restoreRow(pickRows[pileWordRow]);
  setcolor(highlightColour);
  drawHotLetters(pickRows);
}

void playTurns() {
  hidePointer();
  drawPickPrompt();
  reachTurnBoundary();
  do {
    pickPoll();
  } while (turnGoesOn());
}

bool discardPhase() {
  const DiscardRows rows = discardRows(fromStock ? 18 : 0);
  drawDiscardPrompt(rows);
  reachTurnBoundary();
  const int choice = discardPoll(rows);
  completeDiscard(choice);
  if (unmatchedCount(playerHand) == 0) {
    ginSettlement(playerHand);
  } else if (unmatchedPoints(playerHand) <= knockLimit && !playToGin) {
    offerKnock();
  }
  return choice == undoChoice;
}
