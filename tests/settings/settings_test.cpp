/*
 * Moves the rules, score limit, name and pointer values to known settings, calls
 * applyDefaultSettings once, then checks that expectDefaultRules holds while the name and both
 * pointer values stay as the test set them.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include "settings/default_rules.h"
#include "support/game_fixture.h"

namespace {

class Settings : public GameTest {};

TEST_F(Settings, DefaultsReplaceTheRulesAndTheLimitButKeepNameAndPointer) {
  playerName = "ANNA";
  scoreLimit = 250;  // as from the command line
  sortByRank = false;
  bigCards = true;
  oklahoma = true;
  easyGame = true;
  knocking = false;
  pointerShape = 5;
  storedPointerShape = 3;
  ginBonus = 20;
  undercutBonus = 10;

  applyDefaultSettings();

  expectDefaultRules();
  EXPECT_EQ(playerName, "ANNA");
  EXPECT_EQ(pointerShape, 5);
  EXPECT_EQ(storedPointerShape, 3);
}

}  // namespace
