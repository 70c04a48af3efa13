// The real executable given scripts it must refuse or cannot finish.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/source/script.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// The assignments stand in one string in front of the program, so `more` can only add further
// settings such as CARDOMAT_SNAPSHOT; the space before it keeps it apart from the script's path.
ProgramRun runScript(const std::string& script, const std::string& more = "") {
  return runProgram("CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + script + " " + more);
}

// Each script has a single fault, and status 64 together with a part of the message shows that it
// was refused for that fault and not for another.
TEST(ScriptInput, AScriptTooLargeOrNoFileAtAllIsRefusedBeforeItIsStored) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("adir"));
  // The word "text " comes on top of the 4096 letters, so the line has 4101 bytes.
  dir.write("long", "text " + std::string(maxScriptLine, 'a') + "\n");
  dir.write("large", std::string(maxScriptBytes + 1, '\n'));
  std::string manySteps;
  for (std::size_t n = 0; n <= maxScriptSteps; n += 4000)
    manySteps += "text " + std::string(4000, 'a') + "\n";
  dir.write("steps", manySteps);
  const struct {
    std::string script;
    const char* message;
  } cases[] = {{"/dev/zero", "is larger than 4 MiB"},
               {dir.file("large"), "is larger than 4 MiB"},
               {dir.file("long"), "line 1: longer than 4096 bytes"},
               {dir.file("steps"), "line 66: more than 262144 steps"},
               {dir.file("adir"), "is a directory"},
               {dir.file("missing"), "cannot read the input script"}};
  // /dev/zero has no end, so its run returns only if reading stops at the limit.
  for (const auto& c : cases) {
    const ProgramRun run = runScript(c.script);
    EXPECT_EQ(run.status, 64) << c.script;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

TEST(ScriptInput, ASnapshotThatCannotBeWrittenSaysSoAndEndsWithItsOwnStatus) {
  TempDir dir;
  // The folder "nowhere" is never made, so the picture has no place to go.
  dir.write("step", "snapshot " + dir.file("nowhere/shot.png") + "\nkey esc\n");
  ProgramRun run = runScript(dir.file("step"));
  EXPECT_EQ(run.status, snapshotFailedStatus);
  EXPECT_NE(run.output.find("cannot write the snapshot \"" + dir.file("nowhere/shot.png") + "\""),
            std::string::npos)
      << run.output;
  // A control byte of the path reaches the message escaped, never raw.
  dir.write("escape", "snapshot " +
                          dir.file("nowhere/a\x1b"
                                   "c.png") +
                          "\nkey esc\n");
  run = runScript(dir.file("escape"));
  EXPECT_EQ(run.status, snapshotFailedStatus);
  // The message holds four plain characters, a backslash, x, 1 and b, in place of the byte. The
  // literal of the path above is split after \x1b because the c would otherwise be taken as one
  // more hex digit.
  EXPECT_NE(run.output.find("nowhere/a\\x1bc.png\""), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
  dir.write("final", "key space\n");
  // The last picture is to go to a path that is a directory, which cannot be written as a file.
  // The failed picture decides the status, although the script has run out too.
  run = runScript(dir.file("final"), "CARDOMAT_SNAPSHOT=" + dir.path());
  EXPECT_EQ(run.status, snapshotFailedStatus);
  EXPECT_NE(run.output.find("cannot write the snapshot"), std::string::npos) << run.output;
}

// CARDOMAT_SNAPSHOT is a script's last picture when the script runs out: a program that ends
// by itself first writes none.
TEST(ScriptInput, AProgramThatEndsBeforeItsScriptWritesNoLastPicture) {
  TempDir dir;
  dir.write("quit", "key Q\nwait 1\nwait 7\nmove 10 10\n");
  const ProgramRun run = runProgram("CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + dir.file("quit") +
                                        " CARDOMAT_SNAPSHOT=" + dir.file("last.png"),
                                    "NODISK");
  // A run that used up its script would end with scriptEndStatus; 0 shows that the program ended
  // by itself.
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(dir.exists("last.png"));
}

}  // namespace
