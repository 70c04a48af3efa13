// Test support: the rules and the limit as applyDefaultSettings leaves them.
#pragma once

#include <gtest/gtest.h>

#include "settings/settings.h"

inline void expectDefaultRules() {
  EXPECT_EQ(scoreLimit, 100);
  EXPECT_TRUE(sortByRank);
  EXPECT_FALSE(bigCards);
  EXPECT_FALSE(oklahoma);
  EXPECT_FALSE(easyGame);
  EXPECT_TRUE(knocking);
  EXPECT_EQ(ginBonus, 25);
  EXPECT_EQ(undercutBonus, 25);
}
