#include "settings/options_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/mouse.h"
#include "records/test_files.h"
#include "settings/default_rules.h"
#include "settings/settings.h"
#include "start/command_line.h"
#include "support/game_fixture.h"

namespace {

const std::string freshFile = "PLAYER  100TFFFT155\r\n";

// The settings as start-up leaves them before loading: no name or limit from
// the command line, and every rule the opposite of its default.
class OptionsFile : public GameTest {
 protected:
  TempDir dir;
  std::string cfg = dir.file("CARDOMAT.CFG");

  void freshStart() override {
    GameTest::freshStart();
    sortByRank = false;
    bigCards = true;
    oklahoma = true;
    easyGame = true;
    knocking = false;
    ginBonus = 20;
    undercutBonus = 10;
    savePath = dir.dosPath();
  }
};

TEST_F(OptionsFile, MissingFileGivesDefaultsAndFreshFileWhateverTheCommandLineSaid) {
  for (bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "mouse" : "no mouse");
    freshStart();
    std::filesystem::remove(cfg);
    mousePresent = mouse;
    playerName = "QUIX";
    scoreLimit = 250;
    loadSettings();
    EXPECT_EQ(playerName, "PLAYER");
    expectDefaultRules();
    EXPECT_EQ(pointerShape, 1);
    EXPECT_EQ(storedPointerShape, 0);
    EXPECT_EQ(readFileBytes(cfg), freshFile);
  }
}

TEST_F(OptionsFile, WellFormedLineSetsTheSettingsAndStaysUntouched) {
  struct Case {
    std::string line, commandName;
    int commandLimit;
    bool mouse;
    std::string name;
    int limit;
    std::string rules;  // sortByRank bigCards oklahoma easyGame knocking as T/F
    int pointer, stored, gin, undercut;
  };
  const Case cases[] = {
      {"QUIX    250TTTTT355", "PLAYER", 0, true, "QUIX", 250, "TTTTT", 3, 0, 25, 25},
      {"QUIX    250FFFFF300", "PLAYER", 0, true, "QUIX", 250, "FFFFF", 3, 0, 20, 10},
      // An older file without the bonuses.
      {"QUIX    005TFTFT7", "PLAYER", 0, true, "QUIX", 5, "TFTFT", 7, 0, 25, 25},
      // Only an upper-case T is yes.
      {"QUIX    100tTtTt1xy", "PLAYER", 0, true, "QUIX", 100, "FTFTF", 1, 0, 20, 10},
      // The command line's name and limit survive.
      {"QUIX    250TFFFT155", "ANNA", 300, true, "ANNA", 300, "TFFFT", 1, 0, 25, 25},
      // Eight spaces give an empty name; leading spaces stay.
      {"        100TFFFT155", "PLAYER", 0, true, "", 100, "TFFFT", 1, 0, 25, 25},
      {"  AB C  100TFFFT155", "PLAYER", 0, true, "  AB C", 100, "TFFFT", 1, 0, 25, 25},
      // No range check on the pointer number.
      {"QUIX    100TFFFT955", "PLAYER", 0, true, "QUIX", 100, "TFFFT", 9, 0, 25, 25},
      {"QUIX    100TFFFT 55", "PLAYER", 0, true, "QUIX", 100, "TFFFT", -16, 0, 25, 25},
      // Without a mouse the file's pointer is kept aside.
      {"QUIX    100TFFFT355", "PLAYER", 0, false, "QUIX", 100, "TFFFT", 0, 3, 25, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    freshStart();
    const std::string file = c.line + "\r\n";
    writeFileBytes(cfg, file);
    playerName = c.commandName;
    scoreLimit = c.commandLimit;
    mousePresent = c.mouse;
    loadSettings();
    EXPECT_EQ(playerName, c.name);
    EXPECT_EQ(scoreLimit, c.limit);
    const std::string rules = {sortByRank ? 'T' : 'F', bigCards ? 'T' : 'F', oklahoma ? 'T' : 'F',
                               easyGame ? 'T' : 'F', knocking ? 'T' : 'F'};
    EXPECT_EQ(rules, c.rules);
    EXPECT_EQ(pointerShape, c.pointer);
    EXPECT_EQ(storedPointerShape, c.stored);
    EXPECT_EQ(ginBonus, c.gin);
    EXPECT_EQ(undercutBonus, c.undercut);
    EXPECT_EQ(readFileBytes(cfg), file);
  }
}

TEST_F(OptionsFile, LineEndsAreCrLfOrLfOrACrAtTheEndOfTheFile) {
  for (const char* end : {"\n", "\r\n", "\r", "\r\x1a"}) {
    freshStart();
    const std::string file = std::string("ANNA    250TFTFT155") + end;
    writeFileBytes(cfg, file);
    loadSettings();
    EXPECT_EQ(playerName, "ANNA");
    EXPECT_EQ(scoreLimit, 250);
    EXPECT_TRUE(sortByRank);
    EXPECT_FALSE(bigCards);
    EXPECT_EQ(readFileBytes(cfg), file);
  }
}

// Neither the load nor a later save replaces a file that cannot be read; the
// run goes on with the defaults, as under NODISK.
TEST_F(OptionsFile, FileThatCannotBeReadIsNeverReplaced) {
  const std::string file = "QUIX    250TTTTT355\r\n";
  writeFileBytes(cfg, file);
  chmod(cfg.c_str(), 0222);
  const int result = asUnprivileged(dir.path(), [this] {
    playerName = "ANNA";
    loadSettings();
    if (playerName != "ANNA" || scoreLimit != 100 || pointerShape != 1) return 1;
    chmod(cfg.c_str(), 0666);
    saveSettings();
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readFileBytes(cfg), file);
}

// Every length but 17 and 19, and those two with a letter in the limit, is
// replaced by the fresh file; the defaults are then read back from it.
TEST_F(OptionsFile, MalformedLineOfAnyLengthIsReplacedByFreshFile) {
  const std::string longLine = "QUIX    250TTTTT3550123456789AB" + std::string(300, 'Z');
  std::vector<std::string> lines;
  for (std::size_t length = 0; length <= 30; ++length) lines.push_back(longLine.substr(0, length));
  lines.push_back(longLine);  // longer than the 255 characters read
  lines.push_back("QUIX    2X0TTTTT355");
  lines.push_back("QUIX    25 TTTTT3");
  for (const std::string& line : lines) {
    for (bool mouse : {true, false}) {
      SCOPED_TRACE(line + (mouse ? " mouse" : " no mouse"));
      freshStart();
      writeFileBytes(cfg, line + "\r\n");
      mousePresent = mouse;
      playerName = "ANNA";
      loadSettings();
      const bool wellFormed =
          (line.size() == 17 || line.size() == 19) && line[9] != 'X' && line[10] != ' ';
      if (wellFormed) {
        EXPECT_EQ(playerName, "ANNA");
        EXPECT_EQ(scoreLimit, 250);
        EXPECT_EQ(readFileBytes(cfg), line + "\r\n");
        continue;
      }
      EXPECT_EQ(playerName, "PLAYER");
      expectDefaultRules();
      EXPECT_EQ(pointerShape, mouse ? 1 : 0);
      EXPECT_EQ(storedPointerShape, mouse ? 0 : 1);
      EXPECT_EQ(readFileBytes(cfg), freshFile);
    }
  }
}

TEST_F(OptionsFile, EmptyOrBinaryFileIsReplacedByFreshFile) {
  for (const std::string& bytes : {std::string(), std::string("\r\n"), std::string("\x1A"),
                                   std::string("\0\xff\x80QUIX\r\r\n\n", 11)}) {
    freshStart();
    writeFileBytes(cfg, bytes);
    loadSettings();
    EXPECT_EQ(playerName, "PLAYER");
    expectDefaultRules();
    EXPECT_EQ(readFileBytes(cfg), freshFile);
  }
}

TEST_F(OptionsFile, SaveWritesTheNineteenCharacterLine) {
  struct Case {
    std::string name;
    int limit;
    bool sort, big, okla, easy, knock;
    int pointer, stored, gin, undercut;
    std::string line;
  };
  const Case cases[] = {
      {"QUIX", 5, true, false, false, false, true, 1, 0, 25, 25, "QUIX    005TFFFT155"},
      {"ABCDEFGH", 999, false, true, true, true, false, 7, 0, 20, 10, "ABCDEFGH999FTTTF700"},
      {"", 0, true, true, true, true, true, 4, 0, 25, 10, "        000TTTTT450"},
      // The pointer kept aside without a mouse is written back.
      {"QUIX", 100, true, false, false, false, true, 0, 3, 25, 25, "QUIX    100TFFFT355"},
      // Any bonus other than 25 counts as the low one.
      {"QUIX", 100, true, false, false, false, true, 2, 0, 21, 11, "QUIX    100TFFFT200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    playerName = c.name;
    scoreLimit = c.limit;
    sortByRank = c.sort;
    bigCards = c.big;
    oklahoma = c.okla;
    easyGame = c.easy;
    knocking = c.knock;
    pointerShape = c.pointer;
    storedPointerShape = c.stored;
    ginBonus = c.gin;
    undercutBonus = c.undercut;
    saveSettings();
    EXPECT_EQ(readFileBytes(cfg), c.line + "\r\n");
  }
}

TEST_F(OptionsFile, SaveRemovesItsOwnLeftoverTemporaryFileOnly) {
  writeFileBytes(dir.file(".CARDOMAT.CFG.a1B2c3"), "left by a game killed while it saved");
  writeFileBytes(dir.file(".CARDOMAT.SCR.a1B2c3"), "another file's");
  playerName = "QUIX";
  saveSettings();
  EXPECT_FALSE(fileExists(dir.file(".CARDOMAT.CFG.a1B2c3")));
  EXPECT_TRUE(fileExists(dir.file(".CARDOMAT.SCR.a1B2c3")));
  EXPECT_TRUE(fileExists(cfg));
}

TEST_F(OptionsFile, PointerThreeWithoutMouseIsWrittenBackAsThree) {
  writeFileBytes(cfg, "QUIX    100TFFFT355\r\n");
  mousePresent = false;
  loadSettings();
  EXPECT_EQ(pointerShape, 0);
  saveSettings();
  EXPECT_EQ(readFileBytes(cfg), "QUIX    100TFFFT355\r\n");
}

TEST_F(OptionsFile, NoDiskAppliesDefaultsAndTouchesNoFile) {
  writeFileBytes(cfg, "QUIX    250FFFFF300\r\n");
  noDisk = true;
  playerName = "ANNA";
  scoreLimit = 300;
  pointerShape = 5;
  loadSettings();
  EXPECT_EQ(playerName, "ANNA");
  expectDefaultRules();
  EXPECT_EQ(pointerShape, 1);
  saveSettings();
  EXPECT_EQ(readFileBytes(cfg), "QUIX    250FFFFF300\r\n");
  std::filesystem::remove(cfg);
  saveSettings();
  loadSettings();
  EXPECT_FALSE(fileExists(cfg));
}

// A pointer number outside 0..7 is not selected afterwards, so the shape in
// force after the save shows what the save installed while it wrote.
TEST_F(OptionsFile, SaveShowsDiskPointerWhileWritingAndRestoresTheShape) {
  pointerShape = 9;
  saveSettings();
  EXPECT_TRUE(sameShape(mouseDriver.shape, diskShape));
  pointerShape = 3;
  saveSettings();
  EXPECT_TRUE(sameShape(mouseDriver.shape, pointerShapes[3]));
  mousePresent = false;
  pointerShape = 9;
  saveSettings();
  EXPECT_TRUE(sameShape(mouseDriver.shape, pointerShapes[3]));
}

// A directory in the file's place cannot be read: the command line's name stays, as under NODISK.
TEST_F(OptionsFile, UnwritableSaveDirectoryKeepsTheDefaults) {
  const std::string missing = dir.path() + "/missing\\";
  const std::string directoryInstead = dir.path() + "/asdir\\";
  std::filesystem::create_directories(dir.path() + "/asdir/CARDOMAT.CFG");
  for (const std::string& path : {missing, directoryInstead}) {
    SCOPED_TRACE(path);
    freshStart();
    savePath = path;
    playerName = "ANNA";
    loadSettings();
    EXPECT_EQ(playerName, path == missing ? "PLAYER" : "ANNA");
    expectDefaultRules();
    EXPECT_EQ(pointerShape, 1);
    saveSettings();
  }
  EXPECT_FALSE(fileExists(dir.path() + "/missing"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/asdir/CARDOMAT.CFG"));
}

// The malformed file goes, and the fresh one cannot be created: the defaults
// stay rather than the malformed line being read.
// A path too long for the temporary file is not read either: the file that could
// never be replaced stays as it is, and the defaults apply.
TEST_F(OptionsFile, FileOnAPathTooLongToReplaceKeepsTheDefaultsAndStays) {
  const std::string deep = deepDirectory(dir.path(), 4080);
  writeFileBytes(deep + "/CARDOMAT.CFG", "QUIX    25XFFFFF300\r\n");
  savePath = deep + "\\";
  mousePresent = false;
  playerName = "ANNA";
  loadSettings();
  EXPECT_EQ(playerName, "PLAYER");
  expectDefaultRules();
  EXPECT_EQ(pointerShape, 1);
  EXPECT_EQ(storedPointerShape, 0);
  EXPECT_EQ(readFileBytes(deep + "/CARDOMAT.CFG"), "QUIX    25XFFFFF300\r\n");
}

TEST_F(OptionsFile, FailedSaveKeepsTheOldFile) {
  const std::string deep = deepDirectory(dir.path(), 4080);
  writeFileBytes(deep + "/CARDOMAT.CFG", "QUIX    250FFFFF300\r\n");
  savePath = deep + "\\";
  loadSettings();
  scoreLimit = 400;
  saveSettings();
  EXPECT_EQ(readFileBytes(deep + "/CARDOMAT.CFG"), "QUIX    250FFFFF300\r\n");
}

TEST_F(OptionsFile, ReadOnlySaveDirectoryKeepsTheOldFile) {
  writeFileBytes(cfg, "QUIX    250FFFFF300\r\n");
  ReadOnlyDirectory readOnly(dir.path());
  if (!readOnly.made()) GTEST_SKIP() << "no read-only directory here";
  loadSettings();
  EXPECT_EQ(playerName, "QUIX");
  scoreLimit = 400;
  saveSettings();
  EXPECT_EQ(readFileBytes(cfg), "QUIX    250FFFFF300\r\n");
}

// A malformed file that cannot be deleted is no reason to stop: the defaults
// stay, as when the fresh file cannot be created.
TEST_F(OptionsFile, MalformedFileInReadOnlyDirectoryKeepsTheDefaults) {
  writeFileBytes(cfg, "QUIX    25XFFFFF300\r\n");
  ReadOnlyDirectory readOnly(dir.path());
  if (!readOnly.made()) GTEST_SKIP() << "no read-only directory here";
  mousePresent = false;
  playerName = "ANNA";
  loadSettings();
  EXPECT_EQ(playerName, "PLAYER");
  expectDefaultRules();
  EXPECT_EQ(pointerShape, 1);
  EXPECT_EQ(storedPointerShape, 0);
  EXPECT_EQ(readFileBytes(cfg), "QUIX    25XFFFFF300\r\n");
}

// A game's probe holds the directory's lock while its empty options file is there: a
// load waits, and never takes that file for a malformed one and erases it.
TEST_F(OptionsFile, TheLoadWaitsForTheLockOfAGameProbingTheDirectory) {
  LockHolder prober(
      dir.path(), [&] { writeFileBytes(cfg, ""); },
      [&] { return unlink(cfg.c_str()) == 0 ? 0 : 2; });  // the probe's erase
  ASSERT_TRUE(prober.holding());
  std::atomic<bool> loaded{false};
  std::thread load([&] {
    loadSettings();
    loaded = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(loaded) << "the load read while another game held the lock";
  EXPECT_TRUE(fileExists(cfg)) << "the load erased the probe's file";
  EXPECT_EQ(prober.release(), 0) << "2: the probe's file was gone when it came to erase it";
  load.join();
  EXPECT_EQ(readFileBytes(cfg), freshFile);
}

// Eight games start at once on an empty save directory, four in it and four naming it
// as a word. A word game's probe makes an empty options file there and erases it again:
// no other game may read that file in between, take it for a malformed one and erase it,
// or the probe fails and its game drops the directory for its own current one.
TEST_F(OptionsFile, GamesStartingAtOnceInADirectoryAndNamingItAllKeepIt) {
  constexpr int rounds = 400;
  constexpr int games = 8;
  for (int round = 1; round <= rounds; ++round) {
    TempDir saves;
    std::vector<TempDir> own(games);
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> pids;
    for (int game = 0; game < games; ++game) {
      const bool word = game % 2 == 1;
      const pid_t pid = fork();
      if (pid == 0) {
        close(start[1]);
        char go = 0;
        if (read(start[0], &go, 1) != 0) _exit(90);  // all start when the pipe closes
        if (chdir((word ? own[std::size_t(game)] : saves).path().c_str()) != 0) _exit(91);
        savePath.clear();
        if (word) applyCommandWord(saves.dosPath());
        settleSavePath();
        loadSettings();
        _exit(word && savePath != saves.dosPath() ? 1 : 0);
      }
      pids.push_back(pid);
    }
    close(start[0]);
    close(start[1]);
    int dropped = 0;
    for (pid_t pid : pids) {
      int status = 0;
      waitpid(pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++dropped;
    }
    for (const TempDir& dir : own) {
      if (!namesIn(dir.path()).empty()) ++dropped;
    }
    ASSERT_EQ(dropped, 0) << "in round " << round;
    ASSERT_EQ(readFileBytes(saves.file("CARDOMAT.CFG")), freshFile) << "in round " << round;
  }
}

}  // namespace

// The easy flag's place holds the level: T easy, P the PRO computer, anything else normal.
TEST_F(OptionsFile, EasyFlagHoldsTheLevelAndSavesItBack) {
  struct Case {
    char flag;
    bool easy, pro;
  };
  const Case cases[] = {{'T', true, false},
                        {'P', false, true},
                        {'F', false, false},
                        {'p', false, false},
                        {'t', false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    freshStart();
    std::string line = "QUIX    250TFFFT355";
    line[14] = c.flag;
    writeFileBytes(cfg, line + "\r\n");
    loadSettings();
    EXPECT_EQ(easyGame, c.easy);
    EXPECT_EQ(proGame, c.pro);
    saveSettings();
    std::string saved = line;
    saved[14] = c.easy ? 'T' : c.pro ? 'P' : 'F';
    EXPECT_EQ(readFileBytes(cfg), saved + "\r\n");
  }
}

// Under NODISK, without a file and with a malformed one the game is a normal one.
TEST_F(OptionsFile, ProLevelFallsBackToNormalWithoutAUsableFile) {
  const char* const files[] = {nullptr, "QUIX    2x0TFFPT355\r\n", "QUIX    250TFFPT355\r\n"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    freshStart();
    easyGame = false;
    proGame = true;
    if (files[i] != nullptr) writeFileBytes(cfg, files[i]);
    noDisk = i == 2;
    loadSettings();
    EXPECT_FALSE(easyGame);
    EXPECT_FALSE(proGame);
  }
}
