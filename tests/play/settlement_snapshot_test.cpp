// Pictures of the end of a hand for people to look at, taken while it waits for the
// player. CARDOMAT_TABLE_SNAPSHOT=DIR writes DIR/knock.png, DIR/undercut.png, DIR/gin.png
// and DIR/dead_stock.png.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/source/script.h"
#include "platform/video/graphics.h"
#include "play/end_of_hand.h"
#include "play/gin_settlement.h"
#include "play/knock_settlement.h"
#include "support/temp_dir.h"
#include "table/table_fixture.h"

namespace {

class SettlementSnapshot : public TableTest {
 protected:
  void freshStart() override {
    TableTest::freshStart();
    playerName = "ANNA";
    playerScore = 12;
    computerScore = 73;
    handNumber = 4;
    scoreLimit = 150;
    sortByRank = false;
  }

  std::string snapshotPath(const std::string& name) {
    const char* dir = std::getenv("CARDOMAT_TABLE_SNAPSHOT");
    return dir != nullptr ? std::string(dir) + "/" + name : temp.file(name);
  }

  // Deals the two hands, draws the table with the last discard on the pile, and
  // writes the picture once the settlement waits for the player.
  template <class Settle>
  void snapshotOf(const std::string& name, const char* player, const char* computer,
                  const char* discard, Settle settle) {
    playerHand = notation::handFrom(player);
    arrangeHand(playerHand);
    computerHand = notation::handFrom(computer);
    arrangeHand(computerHand);
    const Card pile = notation::cardFrom(discard);
    drawDealtTable(pile, dealtCount);
    startScript({});
    EXPECT_THROW(settle(), ScriptEnded) << name;
    const std::string path = snapshotPath(name);
    ASSERT_TRUE(writeSnapshot(path));
    EXPECT_TRUE(std::filesystem::exists(path));
  }

  TempDir temp;
};

TEST_F(SettlementSnapshot, Knock) {
  dealtCount = 34;
  snapshotOf("knock.png", "9H 8H 7H KS KD KC 3C 2S AD AS", "QS QH QD QC 6H 9S 8D 7C 4C 2D", "JS",
             [] { knockSettlement(1); });
}

TEST_F(SettlementSnapshot, Undercut) {
  dealtCount = 29;
  undercutBonus = 10;
  snapshotOf("undercut.png", "QS QH QD 7C 6C 5C 4D 3D 2D 4H", "9H 8H 7H KS KD KC QC JC TC 6S", "8S",
             [] { knockSettlement(2); });
}

TEST_F(SettlementSnapshot, Gin) {
  dealtCount = 38;
  snapshotOf("gin.png", "9H 8H 7H KS KD KC QC JC TC 9C", "QS QH QD 7C 6C 5C 9D 8S 4H 2D", "3S",
             [] { ginSettlement(playerHand); });
}

TEST_F(SettlementSnapshot, DeadStock) {
  newDeck();
  for (int draw = 1; draw <= 50; ++draw) drawFromStock();
  snapshotOf("dead_stock.png", "9H 8H 7H KS KD KC 3C 2S AD AS", "QS QH QD QC 6H 9S 8D 7C 4C 2D",
             "JS", [] { drawFromStock(); });
}

}  // namespace
