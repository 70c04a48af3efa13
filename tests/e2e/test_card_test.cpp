/*
 * Runs the program headless and checks its exit status, its messages and the pictures it leaves in
 * a temporary directory. With CARDOMAT_TESTCARD=show a script turns the pages; with a path there,
 * the program writes all pages to files whose names begin with that path. The last test also draws
 * the text page in the test process and compares it with the file, so it uses the shared
 * textScreen and has to clear it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/source/script.h"
#include "platform/video/text_screen.h"
#include "start/testcard.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

TEST(TestCardRun, KeysTurnThePagesAndEscapeEndsTheProgram) {
  TempDir dir;
  // One picture before the space key and one after it; the escape key ends the program before the
  // script can run out, hence status 0.
  dir.write("script", "snapshot " + dir.file("page1.png") + "\nkey space\nsnapshot " +
                          dir.file("page2.png") + "\nkey esc\n");
  ProgramRun run = runProgram("CARDOMAT_VIDEO=headless CARDOMAT_TESTCARD=show CARDOMAT_INPUT=" +
                              dir.file("script"));
  EXPECT_EQ(run.status, 0) << run.output;
  // Both files must exist before they are compared.
  ASSERT_TRUE(dir.exists("page1.png"));
  ASSERT_TRUE(dir.exists("page2.png"));
  EXPECT_NE(dir.read("page1.png"), dir.read("page2.png"));
}

TEST(TestCardRun, AUsedUpScriptEndsWithItsOwnStatusAndTheFinalSnapshot) {
  TempDir dir;
  // No escape key follows, so the card is still shown when the script runs out.
  dir.write("script", "key space\n");
  ProgramRun run = runProgram("CARDOMAT_VIDEO=headless CARDOMAT_TESTCARD=show CARDOMAT_INPUT=" +
                              dir.file("script") + " CARDOMAT_SNAPSHOT=" + dir.file("last.png"));
  EXPECT_EQ(run.status, scriptEndStatus) << run.output;
  EXPECT_TRUE(dir.exists("last.png"));
}

TEST(TestCardRun, ABadScriptIsRefusedWithItsLine) {
  TempDir dir;
  dir.write("script", "key A\njump\n");
  ProgramRun run = runProgram("CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + dir.file("script"));
  EXPECT_EQ(run.status, 64);
  EXPECT_NE(run.output.find("line 2: unknown step \"jump\""), std::string::npos) << run.output;
}

TEST(TestCardRun, WritesEveryPageInEveryPalette) {
  TempDir dir;
  ProgramRun run = runProgram("CARDOMAT_VIDEO=headless CARDOMAT_TESTCARD=" + dir.file("card"));
  EXPECT_EQ(run.status, 0) << run.output;
  for (int page = 1; page <= testCardPages; ++page) {
    for (int mode = 0; mode < 4; ++mode) {
      EXPECT_TRUE(
          dir.exists("card-" + std::to_string(page) + "-C" + std::to_string(mode) + ".png"));
    }
  }
  // And the text screen's page, as the program fills its text screen.
  std::vector<uint8_t> written, expected;
  ASSERT_TRUE(readTextSnapshot(dir.file("card-text.png"), written));
  drawTextTestCard();
  drawTextPicture(textScreen, expected);
  EXPECT_EQ(written, expected);
  // textScreen outlives this test, so the page must not stay in it for the tests that follow.
  textScreen.clear();
}

}  // namespace
