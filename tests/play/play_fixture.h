// Test support for the match and the player's turn: the table of a dealt hand with
// cards of the test's choosing, and runs of the real code under queued script steps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_notation.h"
#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/program/clock.h"
#include "platform/source/script.h"
#include "platform/video/graphics.h"
#include "play/match.h"
#include "support/script_run.h"
#include "support/temp_dir.h"
#include "table/layout.h"
#include "table/table_fixture.h"

class PlayTest : public TableTest {
 protected:
  void freshStart() override {
    TableTest::freshStart();
    savePath = dir.dosPath();
    playerName = "ANNA";
    scoreLimit = 100;
  }

  static std::vector<ScriptStep> parse(const std::string& text) { return scriptSteps(text); }

  // Runs the code under the script: true when it returned, false when the script
  // ran out while it still polled.
  template <class Play>
  static bool runUnder(const std::string& script, Play play, unsigned seed = 7) {
    return runUnderScript(parse(script), play, seed);
  }

  // A dealt table whose hands and pile hold the cards given (pile bottom first); the
  // stock holds the rest.
  static void setTable(const std::string& player, const std::string& computer,
                       const std::string& pile) {
    handNumber = 0;
    dealHand();
    for (auto& ranks : dealtCards)
      for (int& flag : ranks) flag = 0;
    playerHand = notation::handFrom(player);
    computerHand = notation::handFrom(computer);
    arrangeHand(playerHand);
    arrangeHand(computerHand);
    discardPile = DiscardPile{};
    discardCount = 0;
    for (const Card& card : notation::cardsFrom(pile)) discardPile[++discardCount] = card;
    dealtCount = 0;
    for (const Hand* hand : {&playerHand, &computerHand}) {
      for (int k = 1; k <= 10; ++k) markDealt((*hand)[k]);
    }
    for (int i = 1; i <= discardCount; ++i) markDealt(discardPile[i]);
    // The deal's random hand leaves its meld marks: they go before the row is drawn again.
    setfillstyle(1, 0);
    bar(0, 121, 319, 123);
    drawPlayerRow();
    setfillstyle(1, 0);
    bar(240, 58, 269, 107);
    if (discardCount > 0) {
      cardX = pilePlace.x;
      cardY = pilePlace.y;
      drawCard(discardPile[discardCount].rank, discardPile[discardCount].suit);
    }
    seedRandom(11);
  }

  static void markDealt(const Card& card) {
    dealtCards[card.rank][card.suit] = 1;
    ++dealtCount;
  }

  static void drawPlayerRow() {
    cardY = playerRowY;
    for (int k = 1; k <= 10; ++k) {
      cardX = slotX(k);
      drawCard(playerHand[k].rank, playerHand[k].suit);
    }
  }

  // The player's card in hand as the discard phase begins.
  static void holdDrawnCard(const std::string& card, bool stock) {
    drawnCard = notation::cardFrom(card);
    markDealt(drawnCard);
    fromStock = stock;
    cardX = drawnCardPlace.x;
    cardY = drawnCardPlace.y;
    drawCard(drawnCard.rank, drawnCard.suit);
  }

  static int slotOf(const std::string& card) {
    const Card wanted = notation::cardFrom(card);
    for (int k = 1; k <= 11; ++k) {
      if (sameCard(playerHand[k], wanted)) return k;
    }
    return 0;
  }

  static std::string pileTop() {
    return discardCount > 0 ? notation::textOf(discardPile[discardCount]) : "--";
  }

  TempDir dir;
};
