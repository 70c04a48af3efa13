// The statistics screen: the record in memory of the current player.
#pragma once

#include <string>

void showStatistics();

// The two figures the screen works out, each with one decimal ("2 . 3"): hands per
// game and the percentage of games won. Both are "0 . 0" without games.
struct DerivedFigures {
  std::string handsPerGame;
  std::string wonPercent;
};
DerivedFigures derivedFigures(int gamesPlayed, int gamesWon, int handsPlayed);
