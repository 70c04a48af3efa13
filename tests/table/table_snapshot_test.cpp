// Pictures of the table for people to look at. CARDOMAT_TABLE_SNAPSHOT=DIR writes
// DIR/table.png (a dealt hand) and DIR/table_end.png (the end of a knocked hand).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cards/melds.h"
#include "platform/graphics.h"
#include "support/temp_dir.h"
#include "table/layout.h"
#include "table/score_panel.h"
#include "table_fixture.h"

namespace {

class TableSnapshot : public TableTest {
 protected:
  std::string snapshotPath(const std::string& name) {
    const char* dir = std::getenv("CARDOMAT_TABLE_SNAPSHOT");
    return dir != nullptr ? std::string(dir) + "/" + name : temp.file(name);
  }

  static void drawPlayerRow() {
    cardY = playerRowY;
    for (int k = 1; k <= 10; ++k) {
      cardX = slotX(k);
      drawCard(playerHand[k].rank, playerHand[k].suit);
    }
  }

  static void drawComputerFaces() {
    cardY = computerRowY;
    for (int k = 1; k <= 10; ++k) {
      cardX = slotX(k);
      drawCard(computerHand[k].rank, computerHand[k].suit);
    }
  }

  // The deal's drawing order, with the cards given.
  static void drawDealtTable(const Card& upcard, int dealt) {
    clearviewport();
    drawPlayerRow();
    for (int k = 1; k <= 10; ++k) drawCardBack(computerBackX(k), computerBackY);
    drawScorePanel("ANNA", 12, 103, 4, 150, frameColour, highlightColour);
    drawCardBack(stockBackX, stockBackY);
    drawTableLabels();
    drawStockCounter(dealt);
    cardX = pilePlace.x;
    cardY = pilePlace.y;
    drawCard(upcard.rank, upcard.suit);
    drawKnockCard(upcard.rank, upcard.suit);
  }

  TempDir temp;
};

TEST_F(TableSnapshot, DealtTable) {
  sortByRank = false;
  playerHand = notation::handFrom("9H 8H 7H KS KD KC TD 4C 3S 2C");
  arrangeHand(playerHand);
  computerHand = notation::handFrom("QS QH QD 5C 6C 7C AD 9S JH 2D");
  arrangeHand(computerHand);
  drawDealtTable(notation::cardFrom("TS"), 21);
  const std::string path = snapshotPath("table.png");
  ASSERT_TRUE(writeSnapshot(path));
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(TableSnapshot, EndOfKnockedHand) {
  oklahoma = true;
  sortByRank = false;
  playerHand = notation::handFrom("9H 8H 7H KS KD KC TD 4C 3S 2C");
  arrangeHand(playerHand);
  computerHand = notation::handFrom("QS QH QD 5C 6C 7C 6H AD 9S 2D");
  arrangeHand(computerHand);
  drawDealtTable(notation::cardFrom("6S"), 47);
  // The computer laid its six of hearts off on the player's run; its cards are shown.
  for (int k = 1; k <= 10; ++k) {
    if (sameCard(computerHand[k], notation::cardFrom("6H"))) computerHand[k].meldTag = laidOffTag;
  }
  drawComputerFaces();
  const std::string path = snapshotPath("table_end.png");
  ASSERT_TRUE(writeSnapshot(path));
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
