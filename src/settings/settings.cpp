#include "settings/settings.h"

void applyDefaultSettings() {
  scoreLimit = 100;
  oklahoma = false;
  bigCards = false;
  easyGame = false;
  proGame = false;
  knocking = true;
  sortByRank = true;
  ginBonus = 25;
  undercutBonus = 25;
}

void resetSettings() {
  const auto toStart = [](auto& value, auto start, auto, auto) { value = start; };
  visitGameSettings(toStart);
  visitCommandLineResults(toStart);
}
