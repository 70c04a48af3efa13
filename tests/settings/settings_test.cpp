#include "settings/settings.h"

#include <gtest/gtest.h>

namespace {

TEST(Settings, DefaultsReplaceTheRulesAndTheLimitButKeepNameAndPointer) {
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

  EXPECT_EQ(scoreLimit, 100);
  EXPECT_TRUE(sortByRank);
  EXPECT_FALSE(bigCards);
  EXPECT_FALSE(oklahoma);
  EXPECT_FALSE(easyGame);
  EXPECT_TRUE(knocking);
  EXPECT_EQ(ginBonus, 25);
  EXPECT_EQ(undercutBonus, 25);
  EXPECT_EQ(playerName, "ANNA");
  EXPECT_EQ(pointerShape, 5);
  EXPECT_EQ(storedPointerShape, 3);

  playerName = "PLAYER";
  pointerShape = 1;
  storedPointerShape = 0;
}

}  // namespace
