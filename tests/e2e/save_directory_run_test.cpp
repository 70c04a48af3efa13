// Where the real executable keeps its files when no word names a save directory: in
// the directory it runs in, whatever that directory's name is or whether it has one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "records/scramble.h"
#include "records/test_files.h"
#include "support/child_wait.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

const std::string quitScript = "key q\nwait 7\n";

// A backslash in the directory's name is part of the name: x/a\b is not x/a/b.
TEST(SaveDirectoryRun, ABackslashInTheCurrentDirectorysNameIsNoSeparator) {
  TempDir base;
  std::filesystem::create_directories(base.file("x/a\\b"));
  std::filesystem::create_directories(base.file("x/a/b"));
  base.write("script", quitScript);
  ProgramRun run = runProgramIn(
      base.file("x/a\\b"), "CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + base.file("script"), "");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(namesIn(base.file("x/a\\b")), "CARDOMAT.CFG\nCARDOMAT.STA\n");
  EXPECT_EQ(namesIn(base.file("x/a/b")), "");
}

// Runs the game in the current directory with the script and gives its exit status.
int runGameHere(const std::string& script) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("CARDOMAT_VIDEO", "headless", 1);
    setenv("CARDOMAT_INPUT", script.c_str(), 1);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    execl(CARDOMAT_EXE, "crdmtcga", static_cast<char*>(nullptr));
    _exit(98);
  }
  int status = 0;
  waitWithin(pid, status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A directory deeper than a path can name (longer than PATH_MAX, which getcwd fills)
// still holds the game's files, by their relative names. Run as a user whom permission
// bits stop: the root directory, where a game that lost its way would write, is closed
// to it.
TEST(SaveDirectoryRun, ACurrentDirectoryTooDeepToNameStillHoldsTheFiles) {
  TempDir base;
  base.write("script", quitScript);
  const int result = asUnprivileged(base.path(), [&] {
    if (chdir(base.path().c_str()) != 0) return 90;
    const std::string part(200, 'd');
    for (int depth = 0; depth < 25; ++depth) {
      if (mkdir(part.c_str(), 0700) != 0 || chdir(part.c_str()) != 0) return 91;
    }
    char name[PATH_MAX];
    if (getcwd(name, sizeof name) != nullptr) return 92;  // a name a path can hold
    writeFileBytes("CARDOMAT.CFG", "DEEP    250TFTFT155\r\n");
    if (runGameHere(base.file("script")) != 0) return 93;
    const std::string stats = readFileBytes("CARDOMAT.STA");
    if (stats.size() != 29) return 94;
    return unscrambleRecord(stats).substr(0, 8) == "DEEP    " ? 0 : 95;
  });
  EXPECT_EQ(result, 0) << "90 no directory, 91 no deep directory, 92 the directory has a name, "
                          "93 the game failed, 94 no statistics file there, 95 another name";
  // The deep tree is beyond what std::filesystem removes.
  EXPECT_EQ(std::system(("rm -rf '" + base.path() + "'").c_str()), 0);
}

}  // namespace
