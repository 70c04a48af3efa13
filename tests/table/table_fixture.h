// Test support for the table: graphics open headless, suit pictures built, empty
// hands and the rules' defaults; the settings the table reads are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "cards/card_notation.h"
#include "cards/cards.h"
#include "settings/settings.h"
#include "support/headless.h"
#include "table/card_drawing.h"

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

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    openHeadlessGraphics();
    buildSuitPictures();
    playerHand = Hand{};
    computerHand = Hand{};
    oklahoma = false;
    knocking = true;
    sortByRank = true;
  }
  void TearDown() override {
    oklahoma = savedOklahoma;
    knocking = savedKnocking;
    sortByRank = savedSortByRank;
    playerHand = Hand{};
    computerHand = Hand{};
  }

  // Hand text with the tags given one digit a slot: ("9H 8H 7H KS", "1110").
  static Hand taggedHand(const std::string& cards, const std::string& tags) {
    Hand hand = notation::handFrom(cards);
    for (std::size_t i = 0; i < tags.size(); ++i) hand[int(i) + 1].meldTag = tags[i] - '0';
    return hand;
  }

 private:
  bool savedOklahoma = oklahoma;
  bool savedKnocking = knocking;
  bool savedSortByRank = sortByRank;
};
