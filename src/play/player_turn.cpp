#include "play/player_turn.h"

#include <array>
#include <string>

#include "cards/cards.h"
#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "play/choice_rows.h"
#include "play/computer_turn.h"
#include "play/discard_choice.h"
#include "play/quit_dialog.h"
#include "play/settlement.h"
#include "settings/settings.h"
#include "table/card_drawing.h"
#include "table/layout.h"

namespace {

enum PickChoice { takePile, drawStock, quitPick };

// The pile's frames as the pick phase flashes them.
constexpr FrameLine pileOuter = {240, 63, 268, 105, highlightColour, 15};
constexpr FrameLine pileInner = {241, 64, 267, 104, 0, 15};
const ChoiceFrame pileFrames = {{pileOuter, pileInner}, 2};

// The table box of a key choice counts above the message line, its message-line box
// (the row named last) below it.
// clang-format off
const ChoiceRow pickRows[] = {
    // choice    pointer area          rows   keys HitBox               frame
    {takePile,  {480, 539, 110, 186}, false, "P", {480, 539, 63, 106},  pileFrames, -1, 1},
    {takePile,  {442, 496, 318, 340}, false, "",  {442, 496, 181, 194}, boxFrame(221, 181, 248, 194)},
    {drawStock, {560, 619, 110, 186}, false, "D", {560, 619, 63, 106},
     {{{280, 63, 308, 105, frameColour, highlightColour}}, 1}, -1, 3},
    {drawStock, {252, 308, 318, 340}, false, "",  {252, 308, 181, 194}, boxFrame(126, 181, 154, 194)},
    {quitPick,  {550, 636, 308, 329}, false, "Q", {550, 636, 176, 188},
     {{{275, 174, 318, 188, highlightColour, frameColour},
       {276, 175, 317, 187, highlightColour, frameColour}}, 2}},
};
// clang-format on
constexpr int pickRowCount = 5;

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
        {x, x + 60, 220, 297},
        false,
        slotKeys[k - 1],
        {uint16_t(x), uint16_t(x + 56), 125, 167},
        {{{sx, 125, sx + 28, 167, highlightColour, 15}, {sx + 1, 126, sx + 27, 166, 0, 15}}, 2}};
  }
  rows[drawnBoxRow] = {drawnCardChoice,
                       {222 + 2 * offset, 350 + 2 * offset, 318, 340},
                       false,
                       "D",
                       {uint16_t(222 + 2 * offset), uint16_t(350 + 2 * offset), 181, 194},
                       {{{111 + offset, 181, 175 + offset, 194, highlightColour, frameColour}}, 1},
                       drawnPileRow,
                       -1};
  rows[drawnPileRow] = {drawnCardChoice, {480, 537, 110, 185}, false, "", {480, 537, 63, 105},
                        pileFrames};
  rows[drawnCardRow] = {drawnCardChoice, {258, 316, 110, 185}, false, "", {258, 316, 63, 105},
                        pileFrames};
  rows[undoCardRow] = {undoChoice,
                       {260, 319, 110, 186},
                       false,
                       "U",
                       {260, 319, 63, 106},
                       {{{130, 63, 159, 106, highlightColour, 15}, {131, 64, 158, 105, 0, 15}}, 2},
                       -1,
                       undoBoxRow};
  rows[undoBoxRow] = {
      undoChoice, {402, 458, 318, 340}, false,
      "",         {402, 458, 181, 194}, {{{201, 181, 229, 194, highlightColour, frameColour}}, 1}};
  return rows;
}

bool undone = false;  // the last discard phase ended with undo

bool turnGoesOn() {
  return (playerScore < scoreLimit || scoreLimit <= 0) &&
         (computerScore < scoreLimit || scoreLimit <= 0) && !returnToTitle;
}

// The hint request's wait: the whole screen is its box.
void waitForHintRelease() {
  HitBox = {0, 639, 0, 199};
  waitForRelease();
  hintMode = true;
}

// Removes any hint bar over the pile and the stock, and the pick prompt's text.
void erasePickMarks() {
  setfillstyle(1, 0);
  bar(240, 58, 310, 62);
  bar(0, 177, 250, 195);
}

void takeFromPile() {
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
  --discardCount;
  fromStock = false;
  discardPhase();
}

// False when the draw took the 51st card and ended the hand.
bool drawFromTheStock() {
  cardX = drawnCardPlace.x;
  cardY = drawnCardPlace.y;
  erasePickMarks();
  setcolor(highlightColour);
  rectangle(280, 63, 308, 105);
  const Card card = drawFromStock();
  if (returnToTitle) return false;
  drawCard(card.rank, card.suit);
  drawnCard = Card{card.rank, card.suit, 0};
  fromStock = true;
  discardPhase();
  return true;
}

// After a completed pick: the computer moves unless the hand is over or the pick was undone.
void endOfTurn() {
  if (returnToTitle) return;
  if (!undone) {
    computerTurn();
    if (returnToTitle) return;
  }
  hidePointer();
  drawPickPrompt();
}

void pickPoll() {
  pollInputOnce();
  if (hintPress() || lastKey == 'H') {
    waitForHintRelease();
    takeOrDraw(playerHand);
    return;
  }
  bool byKey = false;
  const int matched = matchedRow(pickRows, pickRowCount, byKey);
  if (matched < 0) return;
  const ChoiceRow& row = pickRows[takenRow(pickRows, matched, byKey, pointerInMessageLine())];
  if (!confirmRow(row)) return;
  switch (row.choice) {
    case takePile:
      takeFromPile();
      endOfTurn();
      break;
    case drawStock:
      if (drawFromTheStock()) endOfTurn();
      break;
    case quitPick: confirmQuit(); break;
  }
}

void drawDiscardPrompt(int offset) {
  setfillstyle(1, 0);
  bar(274, 171, 319, 191);
  setcolor(15);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(cardDrawnLabel.x, cardDrawnLabel.y, cardDrawnLabel.text);
  const std::string tail = fromStock ? "OR DRAWN CARD" : "DRAWN CARD, OR UNDO CARD DRAWN";
  outtextxy(1, 182, "DISCARD FROM HAND, " + tail);
  setcolor(frameColour);
  rectangle(111 + offset, 181, 175 + offset, 194);
  if (!fromStock) rectangle(201, 181, 229, 194);
  setcolor(highlightColour);
  outtextxy(114 + offset, 182, "D");
  if (!fromStock) outtextxy(204, 182, "U");
  for (int n = 1; n <= 10; ++n)
    outtextxy(32 * n - 19, slotDigitsRow, n == 10 ? "0" : std::to_string(n));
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
  HitBox = row.hitBox;
  ChoiceFrame flash = row.frame;
  ChoiceFrame restore = row.frame;
  if (tableBox) {
    if (pointerY >= 200 * yScale) flash.count = 1;
    if (discardCount == 0)
      restore = {{{pileOuter.x1, pileOuter.y1, pileOuter.x2, pileOuter.y2, highlightColour, 0}}, 1};
  }
  hidePointer();
  flashFrame(flash);
  waitForRelease();
  restoreFrame(restore);
  if (pressCancelled) return false;
  eraseHandHintBar();
  return true;
}

int discardPoll(const DiscardRows& rows) {
  const int count = fromStock ? undoCardRow : int(rows.size());
  while (true) {
    pollInputOnce();
    if (hintPress() || lastKey == 'H') {
      waitForHintRelease();
      chooseDiscard(playerHand);
      continue;
    }
    bool byKey = false;
    const int matched = matchedRow(rows.data(), count, byKey);
    if (matched < 0) continue;
    const int taken = takenRow(rows.data(), matched, byKey, pointerInMessageLine());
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
const ChoiceRow knockRows[] = {
    {knockYes,       {210, 280, 78, 92},   true,  "YK", {210, 280, 78, 92},  boxFrame(105, 78, 140, 92), -1, 1},
    {knockYes,       {400, 459, 110, 186}, false, "",   {400, 459, 63, 106}, boxFrame(105, 78, 140, 92)},
    {knockNo,        {300, 370, 78, 92},   true,  "N",  {300, 370, 78, 92},  boxFrame(150, 78, 185, 92), -1, 3},
    {knockNo,        {480, 539, 110, 186}, false, "",   {480, 539, 63, 106}, boxFrame(150, 78, 185, 92)},
    {knockPlayToGin, {210, 370, 97, 111},  true,  "P",  {210, 370, 97, 111}, boxFrame(105, 97, 185, 111)},
};
// clang-format on

void drawKnockDialog() {
  setcolor(highlightColour);
  rectangle(95, 63, 195, 115);
  setcolor(frameColour);
  rectangle(105, 78, 140, 92);
  rectangle(150, 78, 185, 92);
  rectangle(105, 97, 185, 111);
  setcolor(15);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(105, 65, "WANT TO KNOCK?");
  outtextxy(112, 99, "PLAY TO GIN");
  settextstyle(SMALL_FONT, 0, 5);
  outtextxy(112, 79, "YES");
  outtextxy(161, 79, "NO");
  setcolor(highlightColour);
  outtextxy(112, 79, "Y");
  outtextxy(161, 79, "N");
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(112, 99, "P");
  setfillstyle(1, 0);
  bar(0, 181, 250, 194);
}

int knockAnswer() {
  while (true) {
    pollInputOnce();
    bool byKey = false;
    const int matched = matchedRow(knockRows, 5, byKey);
    if (matched < 0) continue;
    const ChoiceRow& row = knockRows[takenRow(knockRows, matched, byKey, pointerX >= 400)];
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

bool playerHasGin() {
  for (int k = 1; k <= 10; ++k) {
    if (playerHand[k].meldTag == deadwoodTag) return false;
  }
  return true;
}

}  // namespace

int playerDeadwood() {
  int deadwood = 0;
  for (int k = 1; k <= 10; ++k) {
    if (playerHand[k].meldTag == deadwoodTag) deadwood += cardPoints(playerHand[k].rank);
  }
  return deadwood;
}

void drawPickPrompt() {
  setcolor(frameColour);
  rectangle(quitButtonOuter.x1, quitButtonOuter.y1, quitButtonOuter.x2, quitButtonOuter.y2);
  rectangle(quitButtonInner.x1, quitButtonInner.y1, quitButtonInner.x2, quitButtonInner.y2);
  settextstyle(SMALL_FONT, 0, 5);
  setcolor(15);
  outtextxy(284, 175, "QUIT");
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(4, 182, "PICK A CARD FROM THE DECK OR DISCARD PILE");
  setcolor(frameColour);
  rectangle(126, 181, 154, 194);
  rectangle(221, 181, 248, 194);
  setcolor(highlightColour);
  outtextxy(129, 182, "D");
  outtextxy(224, 182, "P");
  settextstyle(SMALL_FONT, 0, 5);
  outtextxy(284, 175, "Q");
}

void playTurns() {
  hidePointer();
  drawPickPrompt();
  do {
    pickPoll();
  } while (turnGoesOn());
}

void discardPhase() {
  const int offset = fromStock ? 18 : 0;
  drawDiscardPrompt(offset);
  const int choice = discardPoll(discardRows(offset));
  completeDiscard(choice);
  undone = choice == undoChoice;
  if (playerHasGin()) {
    ginSettlement(playerHand);
    return;
  }
  if (playerDeadwood() <= knockLimit && !playToGin) offerKnock();
}
