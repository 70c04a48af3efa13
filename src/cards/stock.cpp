#include "cards/stock.h"

#include "platform/program/clock.h"

namespace {

// One card that is still in the stock; the rank is drawn before the suit in every try.
Card takeRandomCard() {
  while (true) {
    const int rank = random(13) + 1;
    const int suit = random(4) + 3;
    if (dealtCards[rank][suit] == 1) continue;
    dealtCards[rank][suit] = 1;
    ++dealtCount;
    return Card{rank, suit, 0};
  }
}

void endOfStock() {
  if (stockExhausted != nullptr) stockExhausted();
  returnToTitle = true;
}

}  // namespace

void resetStock() {
  visitStockState([](auto& value, auto start, auto, auto) { value = start; });
}

void newDeck() {
  resetStock();
  randomize();
}

Card drawFromStock() {
  // The hand ended at the 51st card; a draw after that gives nothing.
  if (dealtCount > 50) {
    returnToTitle = true;
    return Card{};
  }
  const Card card = takeRandomCard();
  if (dealtCount > 50) {
    endOfStock();
    return Card{};
  }
  if (dealtCount > 20 && stockCountChanged != nullptr) stockCountChanged(dealtCount);
  return card;
}
