/*
 * Checks how command words become program-wide values: graphics driver and mode, player name,
 * score limit, option flags and save directory. The text helpers are tested as plain functions;
 * most other tests go through a fixture whose read() runs the start steps in order, after which
 * the globals are compared. Because those globals outlive a case, tests that loop over cases call
 * freshStart before each one. The directory tests work in temporary directories and look both at
 * savePath and at what the probe leaves on disk.
 */
#include "start/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/system.h"
#include "platform/video/graphics.h"
#include "records/test_files.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

class CommandWords : public GameTest {
 protected:
  // The first word's adapter and the game words, as the start sequence reads them.
  void read(const std::vector<std::string>& words) {
    setCommandLine(words);
    chooseAdapter(paramstr(1));
    // Must come before readCommandLine, or the start values would overwrite the name, limit and
    // flags taken from the words. The adapter chosen one step earlier survives it.
    setStartValues();
    readCommandLine();
  }
};

TEST(CommandLineText, UpperCasedTurnsOnlyAToZAndLeavesTheWordAsTyped) {
  const std::string word = "NoDisk 1:\\a~z{`";
  // The backtick and the brace are the neighbours of a and z in ASCII, so a range that is one too
  // wide at either end shows up here.
  EXPECT_EQ(upperCased(word), "NODISK 1:\\A~Z{`");
  EXPECT_EQ(word, "NoDisk 1:\\a~z{`");
}

TEST(CommandLineText, LeftCharsOfAShortTextNeverEqualsALongerWord) {
  EXPECT_EQ(leftChars("CGA1", 3), "CGA");
  EXPECT_EQ(leftChars("CG", 3), "CG");
  EXPECT_NE(leftChars("CG", 3), "CGA");
  EXPECT_EQ(leftChars("", 4), "");
}

TEST(CommandLineText, DigitsValueIsTheCodeMinusThatOfZero) {
  EXPECT_EQ(digitsValue('0'), 0);
  EXPECT_EQ(digitsValue('9'), 9);
  EXPECT_EQ(digitsValue('/'), -1);  // below "0": its low byte is 255, above any bound
  EXPECT_EQ(digitsValue('A'), 17);
  // 255 - 48 = 207: the character counts as an unsigned byte. Taken as signed it would give -1 -
  // 48 = -49.
  EXPECT_EQ(digitsValue('\xff'), 207);
}

// words and mouse are the input of a case; the other fields are the globals expected after read().
struct WordsCase {
  std::vector<std::string> words;
  bool mouse;
  int driver, mode;
  std::string name;
  int limit;
  bool noDisk, skipIntro, noKeyboard;
};

TEST_F(CommandWords, WordsSetTheAdapterAndTheGameOptions) {
  const int detected = MCGA;  // detection reports VGA here, which counts as MCGA
  // A limit needs exactly three digits: "038" gives 38, while "12", "1000" and "1/2" become names.
  // A later limit or name replaces an earlier one, names are cut to eight bytes, and words after
  // the sixth are ignored. An adapter word counts only in first place, yet "CGA1" in second place
  // does not become the name either.
  const WordsCase cases[] = {
      {{}, true, detected, 1, "PLAYER", 0, false, false, false},
      {{"cga1"}, true, CGA, 1, "PLAYER", 0, false, false, false},
      {{"Cga1"}, true, CGA, 1, "PLAYER", 0, false, false, false},
      {{"CGA1"}, true, CGA, 1, "PLAYER", 0, false, false, false},
      {{"CGA0", "NODISK"}, true, CGA, 0, "PLAYER", 0, true, false, false},
      {{"CGA3"}, true, detected, 1, "CGA3", 0, false, false, false},
      {{"CGA"}, true, detected, 1, "CGA", 0, false, false, false},
      {{"ATT3"}, true, ATT400, 3, "ATT3", 0, false, false, false},
      {{"att2"}, true, ATT400, 2, "PLAYER", 0, false, false, false},
      {{"MCGA2"}, true, MCGA, 2, "PLAYER", 0, false, false, false},
      {{"MCGA3"}, true, detected, 1, "MCGA3", 0, false, false, false},
      {{"MCGA"}, true, detected, 1, "MCGA", 0, false, false, false},
      {{"GO", "CGA1"}, true, detected, 1, "PLAYER", 0, false, true, false},
      {{"go", "038", "NoDisk", "Quix", "C:\\games"},
       true,
       detected,
       1,
       "QUIX",
       38,
       true,
       true,
       false},
      {{"1000"}, true, detected, 1, "1000", 0, false, false, false},
      {{"12"}, true, detected, 1, "12", 0, false, false, false},
      {{"999", "000"}, true, detected, 1, "PLAYER", 0, false, false, false},
      {{"250", "1/2"}, true, detected, 1, "1/2", 250, false, false, false},
      {{"A:"}, true, detected, 1, "PLAYER", 0, false, false, false},
      {{"GAMES\\CARDS"}, true, detected, 1, "GAMES\\CA", 0, false, false, false},
      {{"anna", "bert"}, true, detected, 1, "BERT", 0, false, false, false},
      {{"a", "b", "c", "d", "e", "f", "SEVENTH", "GO"},
       true,
       detected,
       1,
       "F",
       0,
       false,
       false,
       false},
      {{"NOKEYBOARD"}, true, detected, 1, "PLAYER", 0, false, false, true},
      {{"nokeyboard"}, false, detected, 1, "NOKEYBOA", 0, false, false, false},
      {{"", "BOB", ""}, true, detected, 1, "BOB", 0, false, false, false},
      {{"Gödel"}, true, detected, 1, "GöDEL", 0, false, false, false},
  };
  for (const WordsCase& c : cases) {
    freshStart();
    // Set after freshStart, which starts the mouse module anew, and before read, because
    // NOKEYBOARD is an option only when a mouse is present. Without one it is an ordinary word and
    // ends up as the name NOKEYBOA.
    mousePresent = c.mouse;
    read(c.words);
    // The brackets keep empty words visible in a failure message.
    std::string words;
    for (const std::string& w : c.words) words += "[" + w + "]";
    EXPECT_EQ(graphDriver, c.driver) << words;
    EXPECT_EQ(graphMode, c.mode) << words;
    EXPECT_EQ(playerName, c.name) << words;
    EXPECT_EQ(scoreLimit, c.limit) << words;
    EXPECT_EQ(noDisk, c.noDisk) << words;
    EXPECT_EQ(skipIntro, c.skipIntro) << words;
    EXPECT_EQ(noKeyboard, c.noKeyboard) << words;
  }
}

TEST_F(CommandWords, DriveLettersNameNoDirectoryHereSoTheyAreDropped) {
  for (const char* word : {"C:\\games", "A:", "a:\\"}) {
    freshStart();
    read({word});
    EXPECT_EQ(savePath, "") << word;
    // A word dropped as a path must not fall through and become the player name.
    EXPECT_EQ(playerName, "PLAYER") << word;
  }
}

TEST_F(CommandWords, ASaveDirectoryKeepsItsLettersAndGetsItsSeparator) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("Saves"));
  const std::string dos = dir.dosPath() + "Saves";  // "\tmp\cardomat-x\Saves"
  // A separator is added only where the word has none at its end, and it is a backslash even after
  // a path written with slashes.
  struct {
    std::string word, savePath;
  } cases[] = {
      {dir.file("Saves"), dir.file("Saves") + "\\"},
      {dir.file("Saves") + "/", dir.file("Saves") + "/"},
      {dos, dos + "\\"},
      {dos + "\\", dos + "\\"},
  };
  for (const auto& c : cases) {
    freshStart();
    read({c.word});
    EXPECT_EQ(savePath, c.savePath) << c.word;
    EXPECT_EQ(playerName, "PLAYER") << c.word;
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("Saves"))) << c.word;
  }
}

TEST_F(CommandWords, ARelativeDirectoryStartsWithTwoDots) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("run/here"));
  std::filesystem::create_directory(dir.file("run/Up"));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.file("run/here"));
  read({"..\\Up"});
  // The current directory belongs to the whole process, so it is put back before any later test
  // runs.
  std::filesystem::current_path(before);
  EXPECT_EQ(savePath, "..\\Up\\");
}

TEST_F(CommandWords, TheProbeRunsUnderNoDiskBeforeOrAfterTheDirectory) {
  TempDir dir;
  const std::string missing = dir.file("missing");
  // NODISK does not skip the check of the directory: a missing one is dropped and a usable one
  // kept, whichever word comes first.
  for (const auto& words :
       std::vector<std::vector<std::string>>{{"NODISK", missing}, {missing, "NODISK"}}) {
    freshStart();
    read(words);
    EXPECT_EQ(savePath, "") << words[0];
    EXPECT_TRUE(noDisk);
  }
  for (const auto& words :
       std::vector<std::vector<std::string>>{{"NODISK", dir.path()}, {dir.path(), "NODISK"}}) {
    freshStart();
    read(words);
    EXPECT_EQ(savePath, dir.path() + "\\") << words[0];
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the probe leaves no file";
  }
}

TEST_F(CommandWords, AnOptionsFileThatIsThereKeepsTheDirectoryAndItsBytes) {
  TempDir dir;
  dir.write("CARDOMAT.CFG", "ANNA    250TFTFT155\r\n");
  read({dir.path()});
  EXPECT_EQ(savePath, dir.path() + "\\");
  // The whole content is compared, so a probe that truncated, appended to or rewrote the file
  // would fail here.
  EXPECT_EQ(dir.read("CARDOMAT.CFG"), "ANNA    250TFTFT155\r\n");
}

// With an options file in it too: the game's files could be read there, but none of them
// written, the log of a match neither.
TEST_F(CommandWords, AReadOnlyDirectoryIsDroppedSilently) {
  for (const bool options : {false, true}) {
    freshStart();
    TempDir dir;
    std::filesystem::create_directory(dir.file("ro"));
    // The file has to be written before the directory becomes read-only.
    if (options) dir.write("ro/CARDOMAT.CFG", "ANNA    250TFTFT155\r\n");
    ReadOnlyDirectory readOnly(dir.file("ro"));
    if (!readOnly.made()) GTEST_SKIP() << "no read-only directory here";
    // The name after the directory shows that the remaining words are still read once a directory
    // has been dropped.
    read({dir.file("ro"), "ANNA"});
    EXPECT_EQ(savePath, "") << options;
    EXPECT_EQ(playerName, "ANNA") << options;
  }
}

TEST_F(CommandWords, AnOptionsFileThatCannotBeOpenedIsNeverReplaced) {
  TempDir dir;
  // A directory takes the options file's name, so the name exists but cannot be opened for writing
  // as a file. The entry inside keeps a plain remove from deleting it.
  std::filesystem::create_directories(dir.file("CARDOMAT.CFG/inside"));
  read({dir.path()});
  EXPECT_EQ(savePath, "");
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("CARDOMAT.CFG/inside")));
}

TEST_F(CommandWords, TheProbeWaitsForTheLockOfAGameSavingInTheDirectory) {
  TempDir dir;
  LockHolder holder(
      dir.path(), [] {}, [] { return 0; });
  // Fatal here, while no thread exists yet: leaving the test with a joinable std::thread would
  // terminate the test binary.
  ASSERT_TRUE(holder.holding());
  savePath = dir.dosPath();
  // Atomic because this thread reads it while the probe's thread may be writing it.
  std::atomic<bool> probed{false};
  std::thread probe([&] {
    optionsProbe();
    probed = true;
  });
  // A probe that ignores the lock is caught only if it finishes within this time; a slow machine
  // weakens the check but cannot make it fail wrongly.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(probed) << "the probe wrote while another game held the lock";
  EXPECT_EQ(holder.release(), 0);
  // Joined before savePath is read, since the probe may change it on its own thread.
  probe.join();
  EXPECT_EQ(savePath, dir.dosPath());
  EXPECT_FALSE(std::filesystem::exists(dir.file("CARDOMAT.CFG")));
}

TEST_F(CommandWords, WithoutADirectoryTheCurrentOneIsUsedByItsRelativeName) {
  read({"ANNA"});
  // read() leaves savePath empty when no directory was given; this later step fills in the current
  // one.
  settleSavePath();
  EXPECT_EQ(savePath, ".\\");
}

TEST_F(CommandWords, OnlyTheThreeDriversAreSupported) {
  for (int driver : {CGA, MCGA, ATT400}) EXPECT_TRUE(supportedDriver(driver));
  for (int driver : {-2, 0, 3, 7, 9}) EXPECT_FALSE(supportedDriver(driver));
}

}  // namespace
