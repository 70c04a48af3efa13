// Pictures of the table for people to look at, taken from scripted runs of the real
// program. CARDOMAT_TABLE_SNAPSHOT=DIR writes DIR/table.png (a dealt hand),
// DIR/table_discard.png (a pile take), DIR/table_quit.png (the quit dialog),
// DIR/table_end.png (the end of a knocked hand), DIR/table_result.png (the end of the
// match) and DIR/table_knock.png (the knock offer).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "play/play_fixture.h"
#include "play/player_turn.h"
#include "support/program_match.h"

namespace {

std::string snapshotPath(const std::string& name, const TempDir& temp) {
  const char* dir = std::getenv("CARDOMAT_TABLE_SNAPSHOT");
  return dir != nullptr ? std::string(dir) + "/" + name : temp.file(name);
}

class TableSnapshot : public ProgramMatch {
 protected:
  // Keeps a picture of the run under its name.
  void keep(const std::string& shot, const std::string& name) {
    const std::string path = snapshotPath(name, kept);
    std::filesystem::copy_file(dir.file(shot), path,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(std::filesystem::exists(path));
  }

  TempDir kept;
};

TEST_F(TableSnapshot, DealtTablePileTakeAndQuitDialog) {
  const ProgramRun run =
      play("move 10 10\n" + snap("dealt.png") + "key P\nmove 10 10\n" + snap("taken.png") +
           "key U\nmove 10 10\nkey Q\nmove 10 10\n" + snap("quit.png"));
  EXPECT_EQ(run.status, scriptEndStatus) << run.output;
  keep("dealt.png", "table.png");
  keep("taken.png", "table_discard.png");
  keep("quit.png", "table_quit.png");
}

TEST_F(TableSnapshot, EndOfAKnockedHandAndOfTheMatch) {
  dir.write("CARDOMAT.CFG", "PLAYER  000TFFFT155\r\n");
  const ProgramRun run = play(neverKeeping(60, dir.file("shot")) + snap("result.png"), 9);
  EXPECT_EQ(run.status, scriptEndStatus) << run.output;
  for (int i = 0; i < 60; ++i) {
    for (const char* key : {"D", "P"}) {
      const std::string shot = "shot" + std::to_string(i) + key + ".png";
      if (endingShown(picture(shot)) == "computer knocks") {
        keep(shot, "table_end.png");
        i = 60;
        break;
      }
    }
  }
  EXPECT_TRUE(std::filesystem::exists(snapshotPath("table_end.png", kept)));
  keep("result.png", "table_result.png");
}

// The knock offer after a discard that leaves 7 points, in-process.
class KnockOfferSnapshot : public PlayTest {};

TEST_F(KnockOfferSnapshot, KnockOffer) {
  setTable("9H 8H 7H 5S 5D 5C KC 3C 2D AS", "KH QD JS 9C 8D 7S 6C 4D 2S QC", "4S");
  knockLimit = 10;
  holdDrawnCard("AH", true);
  const std::string key = std::to_string(slotOf("KC"));
  EXPECT_FALSE(runUnder("move 10 10\nkey " + key + "\nmove 10 10\nmove 10 10\n", discardPhase));
  ASSERT_TRUE(writeSnapshot(snapshotPath("table_knock.png", dir)));
}

}  // namespace
