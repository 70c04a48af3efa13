/*
 * Puts the shared settings back to their defaults, the full reset building on the rule defaults.
 */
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
  applyDefaultSettings();
  playerName = "PLAYER";
  // Replaces the 100 just set: at 0, applyOptionsLine takes the file's limit.
  scoreLimit = 0;
  pointerShape = 1;
  storedPointerShape = 0;
  savePath.clear();
  noDisk = false;
  skipIntro = false;
}
