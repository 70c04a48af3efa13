#include "records/statistics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <set>

#include "platform/files.h"
#include "platform/mouse.h"
#include "records/scramble.h"
#include "settings/text_fields.h"
#include "support/game_fixture.h"
#include "support/terminal.h"
#include "test_files.h"

namespace {

const std::string quixRecord = "QUIX      125  3   2   1   24";
const std::string quixListing = "QUIX      12.5     3     2     1     24";

// The text with the characters from position on replaced.
std::string changed(std::string text, std::size_t position, const std::string& with) {
  text.replace(position - 1, with.size(), with);
  return text;
}

// A record text of a name with some numbers: name, average, games and hands.
std::string record(const std::string& name, int whole, int tenths, int played, int won, int lost,
                   int hands) {
  return statsRecordText(name, {whole, tenths, played, won, lost, hands});
}

std::string zeroRecord(const std::string& name) { return record(name, 0, 0, 0, 0, 0, 0); }

// The stored file of record texts, each scrambled on its own.
std::string storedFile(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& text : records) bytes += scrambleRecord(text);
  return bytes;
}

std::vector<std::string> storedTexts(const std::string& bytes) {
  std::vector<std::string> texts;
  for (const std::string& stored : splitStatsRecords(bytes)) {
    texts.push_back(unscrambleRecord(stored));
  }
  return texts;
}

class StatisticsFile : public GameTest {
 protected:
  TempDir dir;
  std::string sta = dir.file("CARDOMAT.STA");
  bool& mouse = mousePresent;
  int& pointer = pointerShape;
  std::string& loadedName = loadedStatsName;
  StatsNumbers loaded{-1, -1, -1, -1, -1, -1};

  void freshStart() override {
    GameTest::freshStart();
    savePath = dir.dosPath();
    loadedStatsName = "BEFORE";
    avgScoreWhole = avgScoreTenths = gamesPlayed = gamesWon = gamesLost = handsPlayed = -1;
  }

  void load(const std::string& name) {
    playerName = name;
    loadStatistics();
    loaded = {avgScoreWhole, avgScoreTenths, gamesPlayed, gamesWon, gamesLost, handsPlayed};
  }
  void save(const std::string& name, const StatsNumbers& n) {
    playerName = name;
    avgScoreWhole = n.avgScoreWhole;
    avgScoreTenths = n.avgScoreTenths;
    gamesPlayed = n.gamesPlayed;
    gamesWon = n.gamesWon;
    gamesLost = n.gamesLost;
    handsPlayed = n.handsPlayed;
    saveStatistics();
  }
  void expectLoaded(const StatsNumbers& n) {
    EXPECT_EQ(loaded.avgScoreWhole, n.avgScoreWhole);
    EXPECT_EQ(loaded.avgScoreTenths, n.avgScoreTenths);
    EXPECT_EQ(loaded.gamesPlayed, n.gamesPlayed);
    EXPECT_EQ(loaded.gamesWon, n.gamesWon);
    EXPECT_EQ(loaded.gamesLost, n.gamesLost);
    EXPECT_EQ(loaded.handsPlayed, n.handsPlayed);
  }
};

TEST(StatisticsRecord, QuixRecordAndItsListingLine) {
  EXPECT_EQ(record("QUIX", 12, 5, 3, 2, 1, 24), quixRecord);
  EXPECT_EQ(statsListingLine(quixRecord), quixListing);
  const StatsNumbers n = readStatsNumbers(quixRecord);
  EXPECT_EQ(statsRecordText("QUIX", n), quixRecord);
  EXPECT_TRUE(statsRecordWellFormed(quixRecord));
}

TEST(StatisticsRecord, EveryValueIsLimitedToItsField) {
  struct Case {
    StatsNumbers numbers;
    std::string text;
  };
  const Case cases[] = {
      {{999, 9, 999, 999, 999, 9999}, "ABCDEFGH 9999999 999 999 9999"},
      {{1000, 10, 1234, 5000, 1000, 12345}, "ABCDEFGH 9999999 999 999 9999"},
      {{-5, -1, -20, -1, -300, -32768}, "ABCDEFGH   00  0   0   0    0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(statsRecordText("ABCDEFGHIJ", c.numbers), c.text);
  }
}

TEST(StatisticsRecord, NumbersAreReadDigitByDigit) {
  struct Case {
    std::string text;
    StatsNumbers numbers;
  };
  const Case cases[] = {
      {quixRecord, {12, 5, 3, 2, 1, 24}},
      // A space counts 0 except at the last position of a field (and in the tenths).
      {"QUIX" + std::string(25, ' '), {-16, 0, -16, -16, -16, -16}},
      {"QUIX     0120003 002 001 0024", {12, 0, 3, 2, 1, 24}},
      // Any other character counts its code minus 48.
      {"QUIX     ~~9~~~9 ~~9 ~~9 ~~~~", {8589, 78, 8589, 8589, 8589, 21122}},
      // A 16-bit value: 33000 hands wrap to -32536.
      {changed(quixRecord, 26, "Q000"), {12, 5, 3, 2, 1, -32536}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StatsNumbers n = readStatsNumbers(c.text);
    EXPECT_EQ(n.avgScoreWhole, c.numbers.avgScoreWhole);
    EXPECT_EQ(n.avgScoreTenths, c.numbers.avgScoreTenths);
    EXPECT_EQ(n.gamesPlayed, c.numbers.gamesPlayed);
    EXPECT_EQ(n.gamesWon, c.numbers.gamesWon);
    EXPECT_EQ(n.gamesLost, c.numbers.gamesLost);
    EXPECT_EQ(n.handsPlayed, c.numbers.handsPlayed);
  }
}

TEST_F(StatisticsFile, FirstLoadOfNewNameCreatesItsRecordOfZeros) {
  load("QUIX");
  expectLoaded({});
  EXPECT_EQ(loadedName, "QUIX");
  EXPECT_EQ(readFileBytes(sta), scrambleRecord(zeroRecord("QUIX")));
}

TEST_F(StatisticsFile, SaveOfQuixWritesTheScrambledRecord) {
  save("QUIX", {12, 5, 3, 2, 1, 24});
  EXPECT_EQ(readFileBytes(sta), scrambleRecord(quixRecord));
  load("QUIX");
  expectLoaded({12, 5, 3, 2, 1, 24});
  EXPECT_EQ(loadedName, "QUIX");
}

TEST_F(StatisticsFile, LoadReadsTheLastRecordOfTheNameAndWritesNothing) {
  const std::string file =
      storedFile({record("ANNA", 1, 1, 1, 1, 0, 9), quixRecord, record("BOB", 2, 2, 2, 0, 2, 8),
                  record("QUIX", 30, 1, 7, 7, 0, 70)});
  writeFileBytes(sta, file);
  load("QUIX");
  expectLoaded({30, 1, 7, 7, 0, 70});
  EXPECT_EQ(loadedName, "QUIX");
  load("ANNA    ");
  expectLoaded({1, 1, 1, 1, 0, 9});
  EXPECT_EQ(loadedName, "ANNA");
  EXPECT_EQ(readFileBytes(sta), file);
}

TEST_F(StatisticsFile, NameMissingFromFileGivesZerosUntilTheFirstSave) {
  const std::string file = storedFile({quixRecord});
  writeFileBytes(sta, file);
  load("ANNA");
  expectLoaded({});
  EXPECT_EQ(loadedName, "ANNA");
  EXPECT_EQ(readFileBytes(sta), file);
  save("ANNA", {5, 0, 1, 0, 1, 6});
  EXPECT_EQ(storedTexts(readFileBytes(sta)),
            (std::vector<std::string>{record("ANNA", 5, 0, 1, 0, 1, 6), quixRecord}));
}

TEST_F(StatisticsFile, TwoPlayersAlternatingEachMoveToTheFront) {
  const std::string annaFirst = record("ANNA", 10, 0, 1, 1, 0, 5);
  const std::string annaSecond = record("ANNA", 11, 5, 2, 2, 0, 9);
  save("QUIX", {12, 5, 3, 2, 1, 24});
  save("ANNA", {10, 0, 1, 1, 0, 5});
  EXPECT_EQ(storedTexts(readFileBytes(sta)), (std::vector<std::string>{annaFirst, quixRecord}));
  save("QUIX", {12, 5, 3, 2, 1, 24});
  EXPECT_EQ(storedTexts(readFileBytes(sta)), (std::vector<std::string>{quixRecord, annaFirst}));
  save("ANNA", {11, 5, 2, 2, 0, 9});
  EXPECT_EQ(storedTexts(readFileBytes(sta)), (std::vector<std::string>{annaSecond, quixRecord}));
  load("ANNA");
  expectLoaded({11, 5, 2, 2, 0, 9});
}

TEST_F(StatisticsFile, TwentyFirstNamePushesTheLastRecordOut) {
  std::vector<std::string> records;
  for (int i = 1; i <= 20; ++i)
    // append, not "N" + ...: g++ 12 warns wrongly of overlap on the latter at -O3
    records.push_back(record(std::string("N").append(std::to_string(i)), i, 0, i, 0, 0, i));
  writeFileBytes(sta, storedFile(records));
  save("NEW", {1, 2, 3, 4, 5, 6});
  std::vector<std::string> expected{record("NEW", 1, 2, 3, 4, 5, 6)};
  expected.insert(expected.end(), records.begin(), records.end() - 1);
  EXPECT_EQ(storedTexts(readFileBytes(sta)), expected);
  EXPECT_EQ(readFileBytes(sta).size(), 20u * 29u);
}

// A stale copy would stay behind the new record, and the load reads the last one.
TEST_F(StatisticsFile, SaveRemovesEveryRecordOfTheName) {
  writeFileBytes(sta, storedFile({record("ANNA", 1, 0, 1, 0, 1, 3), quixRecord,
                                  record("BOB", 2, 0, 2, 0, 2, 8), quixRecord}));
  save("QUIX", {13, 0, 4, 3, 1, 30});
  EXPECT_EQ(storedTexts(readFileBytes(sta)),
            (std::vector<std::string>{record("QUIX", 13, 0, 4, 3, 1, 30),
                                      record("ANNA", 1, 0, 1, 0, 1, 3),
                                      record("BOB", 2, 0, 2, 0, 2, 8)}));
  load("QUIX");
  expectLoaded({13, 0, 4, 3, 1, 30});
}

TEST_F(StatisticsFile, DamagedRecordOfThePlayerIsReplacedInItsPlaceAndOthersKept) {
  struct Case {
    std::string damaged;
    std::string loadedName;  // a malformed record leaves the name as it was
    bool last = false;
  };
  const Case cases[] = {
      {changed(quixRecord, 12, "X"), "BEFORE"},        // no digit at 12
      {changed(quixRecord, 16, " "), "BEFORE"},        // nor at 16
      {changed(quixRecord, 20, "/"), "BEFORE", true},  // nor at 20
      {changed(quixRecord, 26, "-999"), "QUIX"},       // negative hands
      {changed(quixRecord, 26, "Q000"), "QUIX"},       // 33000 hands are negative in 16 bits
      {changed(changed(quixRecord, 10, "~~9"), 26, "I999"), "QUIX"},  // a 16-bit sum above 32767
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damaged);
    const std::string anna = scrambleRecord(record("ANNA", 1, 0, 1, 0, 1, 3));
    // A byte the scrambler never writes: the other records are kept byte for byte.
    std::string bob = scrambleRecord(record("BOB", 2, 0, 2, 0, 2, 8));
    bob[28] = '\0';
    const std::string zeros = scrambleRecord(zeroRecord("QUIX"));
    const std::string damaged = scrambleRecord(c.damaged);
    writeFileBytes(sta, c.last ? anna + bob + damaged : anna + damaged + bob);
    loadedName = "BEFORE";
    load("QUIX");
    expectLoaded({});
    EXPECT_EQ(loadedName, c.loadedName);
    EXPECT_EQ(readFileBytes(sta), c.last ? anna + bob + zeros : anna + zeros + bob);
  }
}

TEST_F(StatisticsFile, OldFormFileIsConvertedWithNoLineLost) {
  const std::vector<std::string> lines{record("ANNA", 1, 0, 1, 0, 1, 3), quixRecord,
                                       record("BOB", 2, 0, 2, 0, 2, 8)};
  for (const std::string& end : {std::string("\r\n"), std::string("\n")}) {
    writeFileBytes(sta, lines[0] + end + lines[1] + end + lines[2] + end);
    load("QUIX");
    expectLoaded({12, 5, 3, 2, 1, 24});
    EXPECT_EQ(readFileBytes(sta), storedFile(lines));
  }
  writeFileBytes(sta, lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2]);
  load("BOB");
  expectLoaded({2, 0, 2, 0, 2, 8});
  EXPECT_EQ(readFileBytes(sta), storedFile(lines));
}

// A later line of another length would shift every record after it; empty lines hold nothing.
TEST_F(StatisticsFile, OldFormLinesAreConvertedToWholeRecords) {
  const std::string anna = record("ANNA", 1, 0, 1, 0, 1, 3);
  const std::string bob = record("BOB", 2, 0, 2, 0, 2, 18);
  struct Case {
    std::string line, stored;
  };
  const Case cases[] = {
      {bob.substr(0, 28), bob.substr(0, 28) + " "},
      {bob + "7", bob},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    writeFileBytes(sta, anna + "\r\n" + c.line + "\r\n" + quixRecord + "\r\n");
    load("QUIX");
    expectLoaded({12, 5, 3, 2, 1, 24});
    EXPECT_EQ(readFileBytes(sta), c.stored.empty() ? storedFile({anna, quixRecord})
                                                   : storedFile({anna, c.stored, quixRecord}));
  }
}

// Names typed on a PC keyboard hold bytes of 128 and more (0x81 is u with
// diaeresis, 0x8E capital A with diaeresis): the old form is told by its structure.
TEST_F(StatisticsFile, OldFormWithPcLettersInTheNamesIsConvertedWithNothingLost) {
  const std::vector<std::string> lines{record("J\x81RG", 1, 0, 1, 0, 1, 3), quixRecord,
                                       record("\x8eNNE", 2, 0, 2, 0, 2, 8)};
  writeFileBytes(sta, lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n");
  load("J\x81RG");
  expectLoaded({1, 0, 1, 0, 1, 3});
  EXPECT_EQ(readFileBytes(sta), storedFile(lines));
}

// Bytes 12 and 16 of a scrambled record of this system are never both digits.
TEST_F(StatisticsFile, AScrambledFileNeverPassesForTheOldForm) {
  for (int whole = 0; whole < 1000; whole += 7) {
    for (int played = 0; played < 1000; played += 13) {
      const std::string stored = scrambleRecord(record("QUIX", whole, 5, played, 2, 1, 24));
      ASSERT_FALSE(isDigitChar(stored[11]) && isDigitChar(stored[15])) << whole << " " << played;
    }
  }
}

TEST_F(StatisticsFile, ZeroLengthFileHoldsNoRecords) {
  writeFileBytes(sta, "");
  load("QUIX");
  expectLoaded({});
  EXPECT_EQ(loadedName, "QUIX");
  EXPECT_EQ(readFileBytes(sta), "");
  save("QUIX", {12, 5, 3, 2, 1, 24});
  EXPECT_EQ(readFileBytes(sta), scrambleRecord(quixRecord));
}

TEST_F(StatisticsFile, FileOfMoreThanTwentyRecordsKeepsItsFirstTwenty) {
  std::vector<std::string> records;
  for (int i = 1; i <= 25; ++i)
    // append, not "N" + ...: g++ 12 warns wrongly of overlap on the latter at -O3
    records.push_back(record(std::string("N").append(std::to_string(i)), i, 0, i, 0, 0, i));
  writeFileBytes(sta, storedFile(records));
  load("N20");
  expectLoaded({20, 0, 20, 0, 0, 20});
  load("N21");
  expectLoaded({});
  save("N21", {1, 0, 1, 0, 0, 1});
  std::vector<std::string> expected{record("N21", 1, 0, 1, 0, 0, 1)};
  expected.insert(expected.end(), records.begin(), records.begin() + 19);
  EXPECT_EQ(storedTexts(readFileBytes(sta)), expected);
}

// A stray byte is never taken for a record: a file that is not a whole number of
// records, cut short or with bytes after its records, is left as it is for the rest of
// the run, as one that cannot be read: the load gives zeros and no save writes it.
TEST_F(StatisticsFile, AFileThatIsNotAWholeNumberOfRecordsIsLeftAsItIs) {
  const std::string file = storedFile({quixRecord, record("ANNA", 1, 0, 1, 0, 1, 3)});
  const std::string cases[] = {
      file.substr(0, 57), file.substr(0, 50),       file.substr(0, 30),         file.substr(0, 1),
      file + "x",         file.substr(0, 29) + "x", file + std::string(28, 'x')};
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    TempDir own;
    savePath = own.dosPath();
    writeFileBytes(own.file("CARDOMAT.STA"), bytes);
    loadedName = "BEFORE";
    load("QUIX");
    expectLoaded({});
    EXPECT_EQ(loadedName, "BEFORE");
    save("QUIX", {13, 0, 4, 3, 1, 30});
    save("BOB", {2, 0, 2, 0, 2, 8});
    EXPECT_EQ(readFileBytes(own.file("CARDOMAT.STA")), bytes);
  }
}

// Whole records of random bytes are the player's to replace; any other length is left as it is.
TEST_F(StatisticsFile, RandomBytesNeverCrashAndTheSaveLeadsWithThePlayer) {
  std::mt19937 generator(11);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int length : {1, 7, 28, 29, 30, 57, 58, 300, 579, 580, 581, 2000, 2030}) {
    SCOPED_TRACE(length);
    TempDir own;
    savePath = own.dosPath();
    const std::string path = own.file("CARDOMAT.STA");
    std::string bytes;
    for (int i = 0; i < length; ++i) bytes.push_back(static_cast<char>(byte(generator)));
    writeFileBytes(path, bytes);
    load("QUIX");
    save("QUIX", {12, 5, 3, 2, 1, 24});
    const std::string after = readFileBytes(path);
    if (length % 29 != 0) {
      EXPECT_EQ(after, bytes);
      continue;
    }
    ASSERT_LE(after.size(), 580u);
    EXPECT_EQ(after.substr(0, 29), scrambleRecord(quixRecord));
    load("QUIX");
    expectLoaded({12, 5, 3, 2, 1, 24});
  }
}

TEST_F(StatisticsFile, NoDiskGivesZerosAndTouchesNoFile) {
  noDisk = true;
  loadedName = "";
  load("QUIX");
  expectLoaded({});
  EXPECT_EQ(loadedName, "");
  save("QUIX", {12, 5, 3, 2, 1, 24});
  EXPECT_FALSE(fileExists(sta));
}

TEST_F(StatisticsFile, LoadAndSaveShowTheDiskPointerAndRestoreTheShape) {
  const std::vector<std::string> files{"", storedFile({quixRecord}),
                                       storedFile({record("QUIX", 1, 0, 1, 0, 0, -1)})};
  for (const std::string& file : files) {
    writeFileBytes(sta, file);
    pointer = 9;  // not a shape: the one in force stays as the operation left it
    load("QUIX");
    EXPECT_TRUE(sameShape(mouseDriver.shape, diskShape));
    pointer = 4;
    save("QUIX", {});
    EXPECT_TRUE(sameShape(mouseDriver.shape, pointerShapes[4]));
    load("QUIX");
    EXPECT_TRUE(sameShape(mouseDriver.shape, pointerShapes[4]));
    pointer = 9;
    save("QUIX", {});
    EXPECT_TRUE(sameShape(mouseDriver.shape, diskShape));
  }
  selectPointerShape(2);
  mouse = false;
  mousePresent = false;
  pointer = 9;
  load("QUIX");
  save("QUIX", {});
  mousePresent = true;
  EXPECT_TRUE(sameShape(mouseDriver.shape, pointerShapes[2]));
}

TEST_F(StatisticsFile, UnwritableSaveDirectoryLosesNothingAndGoesOn) {
  std::filesystem::create_directories(dir.path() + "/asdir/CARDOMAT.STA");
  for (const std::string& path : {dir.path() + "/missing\\", dir.path() + "/asdir\\"}) {
    SCOPED_TRACE(path);
    savePath = path;
    load("QUIX");
    expectLoaded({});
    EXPECT_EQ(loadedName, "QUIX");
    save("QUIX", {12, 5, 3, 2, 1, 24});
  }
  EXPECT_FALSE(fileExists(dir.path() + "/missing"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/asdir/CARDOMAT.STA"));
}

TEST_F(StatisticsFile, FileThatCannotBeReplacedStaysAsItWas) {
  const std::string deep = deepDirectory(dir.path(), 4080);
  savePath = deep + "\\";
  const std::string damaged =
      storedFile({record("ANNA", 1, 0, 1, 0, 1, 3), changed(quixRecord, 12, "X")});
  const std::string oldForm = quixRecord + "\r\n";
  for (const std::string& file : {damaged, oldForm}) {
    writeFileBytes(deep + "/CARDOMAT.STA", file);
    load("QUIX");
    save("QUIX", {12, 5, 3, 2, 1, 24});
    EXPECT_EQ(readFileBytes(deep + "/CARDOMAT.STA"), file);
  }
}

TEST_F(StatisticsFile, ReadOnlySaveDirectoryKeepsTheOldFile) {
  const std::string file =
      storedFile({record("ANNA", 1, 0, 1, 0, 1, 3), changed(quixRecord, 12, "X")});
  writeFileBytes(sta, file);
  ReadOnlyDirectory readOnly(dir.path());
  if (!readOnly.made()) GTEST_SKIP() << "no read-only directory here";
  load("QUIX");
  expectLoaded({});
  save("QUIX", {13, 0, 4, 3, 1, 30});
  EXPECT_EQ(readFileBytes(sta), file);
  load("ANNA");
  expectLoaded({1, 0, 1, 0, 1, 3});
}

// An old-form file that cannot be converted is read as the conversion would have stored it.
TEST_F(StatisticsFile, AnOldFormFileInAReadOnlySaveDirectoryIsReadAsItsRecords) {
  const std::string anna = record("ANNA", 1, 0, 1, 0, 1, 3);
  const std::string file = anna + "\r\n" + quixRecord + "\r\n";
  writeFileBytes(sta, file);
  ReadOnlyDirectory readOnly(dir.path());
  if (!readOnly.made()) GTEST_SKIP() << "no read-only directory here";
  load("QUIX");
  expectLoaded({12, 5, 3, 2, 1, 24});
  EXPECT_EQ(loadedName, "QUIX");
  save("QUIX", {13, 0, 4, 3, 1, 30});
  load("ANNA");
  expectLoaded({1, 0, 1, 0, 1, 3});
  EXPECT_EQ(readFileBytes(sta), file);
}

// A file that exists but cannot be read is never replaced, whoever else's records it holds.
TEST_F(StatisticsFile, FileThatCannotBeReadIsNeverReplaced) {
  const std::string file = storedFile({record("ANNA", 1, 0, 1, 0, 1, 3), quixRecord});
  for (unsigned mode : {0222u, 0000u}) {
    writeFileBytes(sta, file);
    chmod(sta.c_str(), mode);
    const int result = asUnprivileged(dir.path(), [this] {
      load("QUIX");
      if (gamesPlayed != 0) return 1;
      save("QUIX", {13, 0, 4, 3, 1, 30});
      // Readable again later in the run: still left alone.
      chmod(sta.c_str(), 0666);
      save("QUIX", {14, 0, 5, 4, 1, 36});
      load("BOB");
      return 0;
    });
    EXPECT_EQ(result, 0) << std::oct << mode;
    EXPECT_EQ(readFileBytes(sta), file) << std::oct << mode;
  }
}

// Reading /proc/self/mem from its start fails with an I/O error.
TEST_F(StatisticsFile, AnIoErrorWhileReadingLeavesTheFileAndEndsNothing) {
  ASSERT_EQ(symlink("/proc/self/mem", sta.c_str()), 0);
  load("QUIX");
  expectLoaded({});
  save("QUIX", {13, 0, 4, 3, 1, 30});
  EXPECT_TRUE(std::filesystem::is_symlink(sta));
  EXPECT_EQ(std::filesystem::read_symlink(sta), "/proc/self/mem");
}

TEST_F(StatisticsFile, ALinkToARegularFileIsWrittenThroughAndKeepsItsPermissions) {
  TempDir elsewhere;
  const std::string target = elsewhere.file("stats");
  writeFileBytes(target, storedFile({record("ANNA", 1, 0, 1, 0, 1, 3)}));
  chmod(target.c_str(), 0640);
  ASSERT_EQ(symlink(target.c_str(), sta.c_str()), 0);
  save("QUIX", {12, 5, 3, 2, 1, 24});
  EXPECT_TRUE(std::filesystem::is_symlink(sta));
  EXPECT_EQ(readFileBytes(target), storedFile({quixRecord, record("ANNA", 1, 0, 1, 0, 1, 3)}));
  EXPECT_EQ(fileMode(target), 0640u);
  load("ANNA");
  expectLoaded({1, 0, 1, 0, 1, 3});
}

// Each relative target is taken from its own link's directory, as the system does,
// without the name of any directory: the chain ends in the file that is written.
TEST_F(StatisticsFile, ALinkToALinkIsFollowedFromEachLinksOwnDirectory) {
  std::filesystem::create_directories(dir.file("links"));
  std::filesystem::create_directories(dir.file("shared"));
  writeFileBytes(dir.file("shared/stats"), storedFile({record("ANNA", 1, 0, 1, 0, 1, 3)}));
  ASSERT_EQ(symlink("../shared/stats", dir.file("links/one").c_str()), 0);
  ASSERT_EQ(symlink("links/one", sta.c_str()), 0);
  save("QUIX", {12, 5, 3, 2, 1, 24});
  EXPECT_TRUE(std::filesystem::is_symlink(sta));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("links/one")));
  EXPECT_EQ(readFileBytes(dir.file("shared/stats")),
            storedFile({quixRecord, record("ANNA", 1, 0, 1, 0, 1, 3)}));
}

TEST_F(StatisticsFile, ALinkToAnythingButARegularFileIsLeftAlone) {
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& target : {std::string("/dev/null"), fifo, dir.file("nothing")}) {
    freshStart();
    std::filesystem::remove(sta);
    ASSERT_EQ(symlink(target.c_str(), sta.c_str()), 0);
    load("QUIX");
    save("QUIX", {12, 5, 3, 2, 1, 24});
    EXPECT_TRUE(std::filesystem::is_symlink(sta)) << target;
    EXPECT_FALSE(fileExists(dir.file("nothing")));
  }
}

// Behind a link the target may be any file: only one of the game's records is
// written through. Any other is left as it is for the rest of the run, and so is its
// directory: no temporary file is made there and none of its files is removed.
TEST_F(StatisticsFile, ALinkToAFileThatHoldsNoRecordsLeavesItAndItsDirectoryAsTheyAre) {
  const std::string notes = foreignText(4092);
  const std::string cases[] = {
      notes,
      foreignText(580),   // as long as 20 records, but none well-formed
      foreignText(4089),  // a whole number of records, more than the game writes
      storedFile({quixRecord}) + foreignText(29),
      quixRecord + "\r\n" + notes,  // an old form's first line, then something else
  };
  for (const std::string& target : cases) {
    SCOPED_TRACE(target.substr(0, 40));
    TempDir saves, elsewhere;
    savePath = saves.dosPath();
    const std::string link = saves.file("CARDOMAT.STA");
    writeFileBytes(elsewhere.file("notes.txt"), target);
    writeFileBytes(elsewhere.file(".notes.txt.a1b2c3"), "an editor's own file");
    ASSERT_EQ(symlink(elsewhere.file("notes.txt").c_str(), link.c_str()), 0);
    const std::string before = namesIn(elsewhere.path());
    loadedName = "BEFORE";
    load("QUIX");
    expectLoaded({});
    EXPECT_EQ(loadedName, "BEFORE");
    save("QUIX", {12, 5, 3, 2, 1, 24});
    EXPECT_EQ(readFileBytes(elsewhere.file("notes.txt")), target);
    EXPECT_EQ(namesIn(elsewhere.path()), before);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }
}

// An empty target, or one in the old form of well-formed lines only, is the game's.
TEST_F(StatisticsFile, ALinkToAnEmptyOrOldFormFileIsWrittenThrough) {
  const std::string anna = record("ANNA", 1, 0, 1, 0, 1, 3);
  const struct {
    std::string target, written;
  } cases[] = {
      {"", scrambleRecord(quixRecord)},
      {anna + "\r\n" + quixRecord + "\r\n\r\n", storedFile({quixRecord, anna})},
  };
  for (const auto& c : cases) {
    TempDir saves, elsewhere;
    savePath = saves.dosPath();
    writeFileBytes(elsewhere.file("stats"), c.target);
    ASSERT_EQ(symlink(elsewhere.file("stats").c_str(), saves.file("CARDOMAT.STA").c_str()), 0);
    load("QUIX");
    save("QUIX", {12, 5, 3, 2, 1, 24});
    EXPECT_EQ(readFileBytes(elsewhere.file("stats")), c.written);
  }
}

// Only 20 records are ever kept: an old-form file is read no further than its first
// 64 KiB, however long it is, in a few MiB of memory.
TEST_F(StatisticsFile, AnOldFormFileFarLargerThanTheBoundIsReadOnlyAsFarAsItCanMatter) {
  writeFileBytes(sta, quixRecord + "\r\n" + std::string(64u << 20, '\n') +
                          record("ANNA", 1, 0, 1, 0, 1, 3) + "\r\n");
  const int result = withLittleMemory([this] {
    load("QUIX");
    return loaded.avgScoreWhole == 12 && loaded.handsPlayed == 24 ? 0 : 1;
  });
  EXPECT_EQ(result, 0) << "1: QUIX's record not loaded, 96: no memory left";
  EXPECT_EQ(readFileBytes(sta), storedFile({quixRecord}));
}

TEST_F(StatisticsFile, ANewFileGetsTheUsualPermissions) {
  const mode_t mask = umask(027);
  save("QUIX", {12, 5, 3, 2, 1, 24});
  umask(mask);
  EXPECT_EQ(fileMode(sta), 0640u);
}

// Each of two games counts its own games a hundred times over in the same file:
// no save may lose the other game's count.
TEST_F(StatisticsFile, TwoGamesSavingAtOnceLoseNothing) {
  constexpr int rounds = 100;
  auto counter = [](const char* name) {
    const pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0; i < rounds; ++i) {
        playerName = name;
        loadStatistics();
        ++gamesPlayed;
        saveStatistics();
      }
      _exit(0);
    }
    return pid;
  };
  const pid_t anna = counter("ANNA"), bob = counter("BOB");
  int status = 0;
  waitpid(anna, &status, 0);
  waitpid(bob, &status, 0);
  load("ANNA");
  EXPECT_EQ(loaded.gamesPlayed, rounds);
  load("BOB");
  EXPECT_EQ(loaded.gamesPlayed, rounds);
}

TEST_F(StatisticsFile, TemporaryFilesOfInterruptedWritesAreRemovedByTheNextSave) {
  // A game killed while it writes the file leaves its temporary file behind.
  const pid_t pid = fork();
  if (pid == 0) {
    DosFile file;
    if (createBytes(file, savePath + "CARDOMAT.STA") == ioOk) {
      writeText(file, std::string(100000, 'x'));
      std::fflush(file.stream);
      raise(SIGKILL);
    }
    _exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  writeFileBytes(dir.file(".CARDOMAT.STA.a1B2c3"), "left");
  writeFileBytes(dir.file(".CARDOMAT.SCR.a1B2c3"), "another file's");
  writeFileBytes(dir.file(".CARDOMAT.STA.notours"), "not a temporary name");
  auto names = [this] {
    std::set<std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      all.insert(entry.path().filename().string());
    }
    return all;
  };
  EXPECT_EQ(names().size(), 4u);
  save("QUIX", {12, 5, 3, 2, 1, 24});
  EXPECT_EQ(names(), (std::set<std::string>{"CARDOMAT.STA", ".CARDOMAT.SCR.a1B2c3",
                                            ".CARDOMAT.STA.notours"}));
}

// The listing runs in a child process, since it ends the program.
class StatisticsListing : public ::testing::Test {
 protected:
  TempDir dir;

  // What the listing prints, run in the directory; the exit code is 8 when it returns.
  std::string listing(int exitCode) {
    const std::string out = dir.file("listing.txt");
    EXPECT_EXIT(
        {
          if (chdir(dir.path().c_str()) != 0 || std::freopen(out.c_str(), "w", stdout) == nullptr) {
            std::_Exit(9);
          }
          listStatistics();
          std::_Exit(8);
        },
        ::testing::ExitedWithCode(exitCode), "");
    return readFileBytes(out);
  }
  std::string listingOf(const std::string& file) {
    writeFileBytes(dir.file("CARDOMAT.STA"), file);
    return listing(0);
  }
};

TEST_F(StatisticsListing, ListsEveryRecordInFileOrderBetweenEmptyLines) {
  EXPECT_EQ(listingOf(storedFile({quixRecord, record("ANNA", 0, 0, 0, 0, 0, 0),
                                  record("ABCDEFGH", 999, 9, 999, 999, 999, 9999)})),
            "\n" + quixListing +
                "\n"
                "ANNA       0.0     0     0     0      0\n"
                "ABCDEFGH 999.9   999   999   999   9999\n"
                "\n");
}

TEST_F(StatisticsListing, EmptyOrTruncatedFileListsWithoutCrashing) {
  EXPECT_EQ(listingOf(""), "\n\n");
  const std::string listing = listingOf(storedFile({quixRecord}) + "\x01\x02\x03");
  EXPECT_EQ(listing.substr(0, quixListing.size() + 2), "\n" + quixListing + "\n");
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 4);
}

// An old-form file lists the records a load converts it to, and stays as it is.
TEST_F(StatisticsListing, AnOldFormFileListsTheRecordsALoadReadsAndIsNotChanged) {
  const std::string anna = "ANNA      10   1   0   1    3";
  const std::string bob = record("BOB", 2, 0, 2, 0, 2, 18);
  struct Case {
    std::string file;
    std::vector<std::string> records;  // as a load stores them
  };
  const Case cases[] = {
      {quixRecord + "\r\n" + anna + "\r\n", {quixRecord, anna}},
      {anna + "\n\n" + bob.substr(0, 28) + "\n" + quixRecord,
       {anna, bob.substr(0, 28) + " ", quixRecord}},
      {quixRecord + "\r\n" + bob + "77\r\n\x1a" + anna, {quixRecord, bob}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string converted = listingOf(storedFile(c.records));
    EXPECT_EQ(listingOf(c.file), converted);
    EXPECT_EQ(readFileBytes(dir.file("CARDOMAT.STA")), c.file);
  }
  EXPECT_EQ(listingOf(quixRecord + "\r\n" + anna + "\r\n"),
            "\n" + quixListing + "\nANNA      10.0     1     0     1      3\n\n");
}

TEST_F(StatisticsListing, ReturnsWhenThereIsNoFile) {
  EXPECT_EQ(listing(8), "");
  std::filesystem::create_directory(dir.file("CARDOMAT.STA"));
  EXPECT_EQ(listing(8), "");
}

TEST_F(StatisticsListing, NamesReachATerminalAsPcGlyphsAndAFileAsStored) {
  // ESC c would reset the terminal; 142 is a name's capital A with diaeresis.
  const std::string name =
      "\x1b"
      "c\x03\x8eVA";
  writeFileBytes(dir.file("CARDOMAT.STA"), storedFile({record(name, 1, 2, 3, 4, 5, 6)}));
  const std::string numbers = "   1.2     3     4     5      6";
  EXPECT_EQ(listing(0), "\n" + name + "  " + numbers + "\n\n");

  Terminal terminal;
  ASSERT_TRUE(terminal.ready());
  EXPECT_EXIT(
      {
        if (chdir(dir.path().c_str()) != 0 || dup2(terminal.slave(), STDOUT_FILENO) < 0) {
          std::_Exit(9);
        }
        listStatistics();
        std::_Exit(8);
      },
      ::testing::ExitedWithCode(0), "");
  // The terminal ends each line with CR LF.
  EXPECT_EQ(terminal.shown(), "\r\n\u2190c\u2665\u00c4VA  " + numbers + "\r\n\r\n");
}

}  // namespace
