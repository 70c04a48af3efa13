// Test support for the table: the program's start state with the suit pictures built.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "cards/card_notation.h"
#include "cards/cards.h"
#include "settings/settings.h"
#include "support/game_fixture.h"
#include "table/card_drawing.h"
#include "table/layout.h"
#include "table/score_panel.h"

// Colour 15 draws as palette index 3.
inline constexpr int white = 15 & 3;

// The screen's palette indices in a rectangle, row by row.
inline std::vector<int> pixels(int x1, int y1, int x2, int y2) {
  std::vector<int> out;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) out.push_back(screenPixel(x, y));
  }
  return out;
}

class TableTest : public GameTest {
 protected:
  void freshStart() override {
    GameTest::freshStart();
    buildSuitPictures();
  }

  // Hand text with the tags given one digit a slot: ("9H 8H 7H KS", "1110").
  static Hand taggedHand(const std::string& cards, const std::string& tags) {
    Hand hand = notation::handFrom(cards);
    for (std::size_t i = 0; i < tags.size(); ++i) hand[int(i) + 1].meldTag = tags[i] - '0';
    return hand;
  }

  // The player's row, face up with its marks.
  static void drawPlayerRow() {
    cardY = playerRowY;
    for (int k = 1; k <= 10; ++k) {
      cardX = slotX(k);
      drawCard(playerHand[k].rank, playerHand[k].suit);
    }
  }

  // The computer's row face up, as the end of a hand shows it.
  static void drawComputerFaces() {
    cardY = computerRowY;
    for (int k = 1; k <= 10; ++k) {
      cardX = slotX(k);
      drawCard(computerHand[k].rank, computerHand[k].suit);
    }
  }

  // The deal's drawing order, with the cards given and the match's name, scores and limit.
  static void drawDealtTable(const Card& upcard, int dealt) {
    clearviewport();
    drawPlayerRow();
    for (int k = 1; k <= 10; ++k) drawCardBack(computerBackX(k), computerBackY);
    drawScorePanel(playerName, playerScore, computerScore, handNumber, scoreLimit, frameColour,
                   highlightColour);
    drawCardBack(stockBackX, stockBackY);
    drawTableLabels();
    drawStockCounter(dealt);
    cardX = pilePlace.x;
    cardY = pilePlace.y;
    drawCard(upcard.rank, upcard.suit);
    drawKnockCard(upcard.rank, upcard.suit);
  }
};
