/*
 * Checks the high score list from the text of one entry up to the file on disk. The fixture sets
 * up a match in the game's globals, updateHighScores enters it, and the tests compare the
 * resulting bytes and highScorePlace, where 0 means no place. Along the way the update may have to
 * create a list, convert the old plain form or complete a damaged one. Most tests on failure ask
 * for the same outcome: place 0 and a file that is byte for byte what it was. Other cases cover
 * two games writing at once, links, and the pointer shown meanwhile.
 */
#include "records/high_scores.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "cards/cards.h"
#include "platform/devices/mouse.h"
#include "platform/program/clock.h"
#include "platform/source/script.h"
#include "platform/source/virtual_clock.h"
#include "records/scramble.h"
#include "settings/settings.h"
#include "support/child_wait.h"
#include "support/game_fixture.h"
#include "test_files.h"

namespace {

const std::string quixEntry = " 12QUIX      49100 4FALSE 3/ 7/1994";
// A real entry whose scrambled bytes have "E" at 25 and "/" at 28.
const std::string januaryEntry = " 12JO        72250 6TRUE  1/13/2019";

// An entry of the given average, dated 1 May 2020.
std::string entryOf(int average, const std::string& name = "ANNA") {
  // The score and hands are above 0 for the averages used here, and the date is fixed, so two
  // entries differ by average and name only.
  return highScoreEntry(average, name, average * 5, 100, 5, false, 2020, 5, 1);
}

std::vector<std::string> withFillers(std::vector<std::string> entries) {
  // Fills up to twenty entries; a longer list would be cut to twenty.
  entries.resize(highScoreEntries, fillerEntry);
  return entries;
}

std::string storedList(const std::vector<std::string>& entries) {
  std::string bytes;
  for (const std::string& entry : entries) bytes += scrambleRecord(entry);
  return bytes;
}

std::string oldList(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += entry + "\r\n";
  return text;
}

// The match of the worked example: QUIX, average 12 after 4 hands, a score of
// 49 and a limit of 100, Oklahoma off, on 7 March 1994.
class HighScoreFile : public GameTest {
 protected:
  TempDir dir;
  // Built from dir, so it has to be declared after it: members are initialised in the order of
  // their declaration.
  std::string scr = dir.file("CARDOMAT.SCR");

  void freshStart() override {
    GameTest::freshStart();
    savePath = dir.dosPath();
    playerName = "QUIX";
    scoreLimit = 100;
    playMatch(12, 4, 49);
    startScript({});
  }

  void playMatch(int average, int hands, int score) {
    matchAverage = average;
    handNumber = hands;
    finalPlayerScore = score;
    // A value the update does not give as a result, so a place of 0 found later was really set by
    // it.
    highScorePlace = -1;
  }
  std::string quixAt(int average) {
    return highScoreEntry(average, "QUIX", 49, 100, 4, false, 1994, 3, 7);
  }
};

TEST_F(HighScoreFile, FirstMatchEverCreatesTheListWithNineteenFillers) {
  // Ties the literal text to highScoreEntry first, so a failure further down is about the list and
  // not about the entry.
  EXPECT_EQ(quixAt(12), quixEntry);
  updateHighScores();
  EXPECT_EQ(highScorePlace, 1);
  EXPECT_EQ(readFileBytes(scr), storedList(withFillers({quixEntry})));
  EXPECT_EQ(readFileBytes(scr).size(), 700u);
}

// Two games enter a hundred rising averages each in the same list: the list ends
// with the twenty best of both, none lost to the other game's update.
TEST_F(HighScoreFile, TwoGamesEnteringScoresAtOnceLoseNone) {
  // Both games start without a file, so creating the list is part of the race as well.
  std::filesystem::remove(scr);
  constexpr int rounds = 100;
  auto game = [this](const char* name, int first) {
    // Real processes are needed, since the list has to be protected between two running programs.
    // Each child works on its own copy of the globals, including the player's name set below.
    const pid_t pid = fork();
    if (pid == 0) {
      playerName = name;
      for (int i = 0; i < rounds; ++i) {
        // ANNA enters 2, 4 up to 200 and BOB 1, 3 up to 199. As the averages rise, a game's next
        // match beats all its earlier ones.
        playMatch(first + 2 * i, 4, 49);
        updateHighScores();
      }
      // Leaves at once, so the child neither goes on with the test nor writes out buffered output
      // copied from the parent.
      _exit(0);
    }
    return pid;
  };
  const pid_t anna = game("ANNA", 2), bob = game("BOB", 1);
  int status = 0;
  waitWithin(anna, status);
  waitWithin(bob, status);
  const HighScoreList list = readHighScoreList(readFileBytes(scr));
  std::vector<int> averages, best;
  for (const std::string& entry : list.entries) averages.push_back(entryAverage(entry));
  // Together the games entered 1 to 200 once each, so the twenty best are 200 down to 181. An
  // update that read the list before the other game's write and wrote it after would leave a gap.
  for (int average = 200; average > 180; --average) best.push_back(average);
  EXPECT_EQ(averages, best);
}

TEST_F(HighScoreFile, NewEntryTakesTheMatchSettingsAndTheDate) {
  std::filesystem::remove(scr);
  playerName = "ANNA";
  scoreLimit = 250;
  oklahoma = true;
  bigCards = false;
  playMatch(7, 12, 260);
  setVirtualDate(2023, 12, 31);
  updateHighScores();
  EXPECT_EQ(highScorePlace, 1);
  // The fields join without separators: " 260" is the score, "250" the limit and "12" the hands.
  // TRUE gets a blank to be as long as FALSE.
  EXPECT_EQ(readFileBytes(scr), storedList(withFillers({"  7ANNA     26025012TRUE 12/31/2023"})));
}

TEST_F(HighScoreFile, FirstListWithoutScoreOrHandsHoldsOnlyFillers) {
  // A match without hands or without a score earns no entry, but the list is still created.
  for (auto [hands, score] : {std::pair{0, 49}, std::pair{4, 0}}) {
    std::filesystem::remove(scr);
    playMatch(12, hands, score);
    updateHighScores();
    EXPECT_EQ(highScorePlace, 0);
    EXPECT_EQ(readFileBytes(scr), storedList(withFillers({})));
  }
}

TEST_F(HighScoreFile, EntryTextKeepsEveryValueWithinItsField) {
  struct Case {
    int average;
    std::string name;
    int score, limit, hands;
    bool oklahoma;
    int year, month, day;
    std::string entry;
  };
  // Too large a value is held at the largest its field can show, such as 1000 at 999 and 150 hands
  // at 99; a negative one becomes 0 and a long name is cut to eight letters. One character too
  // many would shift the fields after it and move later entries off their 35-byte places.
  const Case cases[] = {
      {12, "QUIX", 49, 100, 4, false, 1994, 3, 7, quixEntry},
      {999, "ABCDEFGH", 9999, 999, 99, true, 2019, 12, 31, "999ABCDEFGH999999999TRUE 12/31/2019"},
      {1000, "ABCDEFGHIJ", 12345, 1000, 150, true, 12345, 123, 456,
       "999ABCDEFGH999999999TRUE 99/99/9999"},
      {-5, "", -1, -100, -2, false, 994, 1, 1, "  0           0  0 0FALSE 1/ 1/0994"},
  };
  for (const Case& c : cases) {
    const std::string entry = highScoreEntry(c.average, c.name, c.score, c.limit, c.hands,
                                             c.oklahoma, c.year, c.month, c.day);
    EXPECT_EQ(entry, c.entry);
    EXPECT_EQ(entry.size(), 35u);
  }
}

TEST_F(HighScoreFile, MatchTakesThePlaceBeforeTheFirstLowerAverage) {
  std::vector<std::string> twenty;
  // Averages 30 down to 11, so the list is full and a place in it costs the last entry.
  for (int average = 30; average >= 11; --average) twenty.push_back(entryOf(average));
  const std::vector<std::string> five{entryOf(40), entryOf(35), entryOf(30), entryOf(25),
                                      entryOf(20)};
  const std::vector<std::string> ties{entryOf(20), entryOf(15), entryOf(15), entryOf(10)};
  struct Case {
    std::vector<std::string> list;
    int average, place;
  };
  // A new match goes behind its equals: 12 in the full list comes after the 12 at place 19 and
  // takes place 20, while 11 would come after the last entry and gets nothing.
  const Case cases[] = {
      {five, 12, 6},                                     // the first filler place
      {five, 50, 1},    {twenty, 11, 0},                 // equal is not better
      {twenty, 12, 20},                                  // the last 11 drops out
      {twenty, 31, 1},  {twenty, 5, 0},  {ties, 15, 4},  // after every entry of the same average
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.average);
    const std::string file = storedList(withFillers(c.list));
    writeFileBytes(scr, file);
    playMatch(c.average, 4, 49);
    updateHighScores();
    EXPECT_EQ(highScorePlace, c.place);
    if (c.place == 0) {
      EXPECT_EQ(readFileBytes(scr), file);
      continue;
    }
    std::vector<std::string> expected = withFillers(c.list);
    // The expected list is made the same way: insert at the place, then drop the twentieth, which
    // is a filler or the lowest entry.
    expected.insert(expected.begin() + (c.place - 1), quixAt(c.average));
    expected.pop_back();
    EXPECT_EQ(readFileBytes(scr), storedList(expected));
  }
}

// Without an average above a filler's 0, only hands and a score take an empty place.
TEST_F(HighScoreFile, EmptyPlaceWithoutAverageNeedsHandsAndScore) {
  const std::string file = storedList(withFillers({entryOf(40)}));
  struct Case {
    int hands, score, place;
  };
  // Place 2 is the first filler, behind the 40. An average of 0 does not beat it, so only hands
  // and score, both above 0, can win the place.
  for (const Case& c : {Case{4, 49, 2}, Case{0, 49, 0}, Case{4, 0, 0}, Case{4, -3, 0}}) {
    writeFileBytes(scr, file);
    playMatch(0, c.hands, c.score);
    updateHighScores();
    EXPECT_EQ(highScorePlace, c.place);
    if (c.place == 0) {
      EXPECT_EQ(readFileBytes(scr), file);
    }
  }
}

TEST_F(HighScoreFile, OldFormWithFalseIsConvertedThenUpdated) {
  const std::vector<std::string> old{entryOf(40), entryOf(30, "BOB"), entryOf(10)};
  // Conversion comes before the search for a place, within the same call: the 12 then goes between
  // 30 and 10.
  writeFileBytes(scr, oldList(old));
  updateHighScores();
  EXPECT_EQ(highScorePlace, 3);
  EXPECT_EQ(readFileBytes(scr),
            storedList(withFillers({entryOf(40), entryOf(30, "BOB"), quixEntry, entryOf(10)})));
}

// Read as scrambled: no match can take a place, and the file is left as it is.
TEST_F(HighScoreFile, OldFormWithTrueIsReadAsScrambled) {
  std::vector<std::string> old;
  for (int average = 30; average >= 11; --average) {
    old.push_back(highScoreEntry(average, "ANNA", 90, 100, 3, true, 2020, 5, 1));
  }
  const std::string file = oldList(old);
  writeFileBytes(scr, file);
  // A match that can take no place, so a change in the file could come only from a conversion.
  playMatch(0, 0, 0);
  updateHighScores();
  EXPECT_EQ(highScorePlace, 0);
  EXPECT_EQ(readFileBytes(scr), file);
  // One entry changes and nineteen still say TRUE, so the first entry alone decides which form the
  // file has.
  old[0] = entryOf(30);  // "FALSE": the same call converts it
  writeFileBytes(scr, oldList(old));
  updateHighScores();
  EXPECT_EQ(readFileBytes(scr), storedList(old));
}

TEST_F(HighScoreFile, ScrambledListDatedInJanuaryIsNeverTakenForTheOldForm) {
  const std::string stored = scrambleRecord(januaryEntry);
  // An old entry with FALSE has these same two bytes at these places. Looking at them alone would
  // take this scrambled list for plain text; the two assertions make sure the example still has
  // that property.
  ASSERT_EQ(stored[24], 'E');
  ASSERT_EQ(stored[27], '/');
  EXPECT_FALSE(highScoresOldForm(stored));
  std::vector<std::string> list(highScoreEntries, entryOf(11));
  list[0] = januaryEntry;
  const std::string file = storedList(list);
  writeFileBytes(scr, file);
  // An average of 5 is below the 11 at the end, so nothing may be written; the 12 below ties with
  // the first entry and takes place 2.
  playMatch(5, 4, 49);
  updateHighScores();
  EXPECT_EQ(highScorePlace, 0);
  EXPECT_EQ(readFileBytes(scr), file);
  playMatch(12, 4, 49);
  updateHighScores();
  EXPECT_EQ(highScorePlace, 2);
  list.insert(list.begin() + 1, quixEntry);
  list.pop_back();
  EXPECT_EQ(readFileBytes(scr), storedList(list));
}

TEST_F(HighScoreFile, OldFormTestChecksTheStructureOfTheFirstEntry) {
  EXPECT_TRUE(highScoresOldForm(quixEntry));
  EXPECT_TRUE(highScoresOldForm(entryOf(7, "J\x81RG\x01\xff")));  // any byte in the name
  EXPECT_TRUE(highScoresOldForm(fillerEntry.substr(0, 3) + "QUIX    " + quixEntry.substr(11)));
  EXPECT_FALSE(highScoresOldForm(januaryEntry));  // "TRUE ", which an entry may hold
  // The two tests differ on purpose here: an entry with TRUE is well-formed, yet it does not mark
  // a file as the old form.
  EXPECT_TRUE(highScoreEntryWellFormed(januaryEntry));
  EXPECT_TRUE(highScoreEntryWellFormed(fillerEntry));
  EXPECT_FALSE(highScoresOldForm(quixEntry.substr(0, 34)));
  // Positions count from 1, hence the 1 taken off below. Blanks may pad the month and the day but
  // not the year, so a blank at 32 is refused; 28 and 31 are the slashes, and 21 begins FALSE,
  // which must be in capitals.
  const struct {
    int position;
    char byte;
  } spoilt[] = {{1, '\t'}, {3, 'x'},  {12, '\x7f'}, {20, '-'}, {21, 'f'}, {26, '\xb3'},
                {28, '-'}, {29, 'x'}, {31, ' '},    {32, ' '}, {35, 'x'}};
  for (const auto& c : spoilt) {
    std::string entry = quixEntry;
    entry[std::size_t(c.position - 1)] = c.byte;
    EXPECT_FALSE(highScoresOldForm(entry)) << c.position;
  }
}

TEST_F(HighScoreFile, OldFormWithPcLettersInTheNamesIsConvertedWithNothingLost) {
  // Name bytes above 127 must come through the conversion unchanged and must not keep the file
  // from being taken for the old form.
  const std::vector<std::string> old{entryOf(40, "J\x81RG"), entryOf(30, "\x8eNNE"), entryOf(10)};
  writeFileBytes(scr, oldList(old));
  updateHighScores();
  EXPECT_EQ(highScorePlace, 3);
  EXPECT_EQ(readFileBytes(scr), storedList(withFillers({old[0], old[1], quixEntry, entryOf(10)})));
}

TEST_F(HighScoreFile, ListThatCannotBeReadIsNeverReplaced) {
  const std::string file = storedList(withFillers({entryOf(40), entryOf(5)}));
  writeFileBytes(scr, file);
  // Write permission without read permission: the update could replace the list but cannot know
  // what it holds. The calls run unprivileged, because root may read the file whatever its mode.
  chmod(scr.c_str(), 0222);
  const int result = asUnprivileged(dir.path(), [this] {
    updateHighScores();
    if (highScorePlace != 0) return 1;
    chmod(scr.c_str(), 0666);
    updateHighScores();
    // The 12 would take place 2, between 40 and 5. It must still get 0 once the file can be read
    // again, so a list that could not be read is left alone by later updates too.
    return highScorePlace;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readFileBytes(scr), file);
}

// Behind a link only a list of the game's entries is written through; any other
// target is left as it is for the rest of the run, and no file of its directory is
// made or removed. An empty target starts a list.
TEST_F(HighScoreFile, ALinkToAFileThatIsNoListLeavesItAndItsDirectoryAsTheyAre) {
  const std::string list = storedList(withFillers({entryOf(40)}));
  // The third case has nineteen good entries and 35 foreign bytes, since 665 is 19 * 35; its
  // length is right and only the last record betrays it. The fourth is 80 bytes, and the fifth has
  // one record too many.
  const std::string cases[] = {
      foreignText(2110),
      foreignText(700),  // as long as a list, but no entry well-formed
      list.substr(0, 665) + foreignText(35),
      list.substr(0, 2 * highScoreEntryLength + 10),  // two entries and a part of one
      list + foreignText(35),
      quixEntry + "\r\n" + foreignText(2110),  // an old list's first line, then something else
  };
  for (const std::string& target : cases) {
    SCOPED_TRACE(target.substr(0, 40));
    TempDir save, elsewhere;
    savePath = save.dosPath();
    writeFileBytes(elsewhere.file("notes.txt"), target);
    // A hidden neighbour whose name resembles a temporary copy of the target; cleaning up by such
    // a pattern would remove it.
    writeFileBytes(elsewhere.file(".notes.txt.a1b2c3"), "an editor's own file");
    ASSERT_EQ(symlink(elsewhere.file("notes.txt").c_str(), save.file("CARDOMAT.SCR").c_str()), 0);
    const std::string before = namesIn(elsewhere.path());
    // An average of 50 would take first place in the lists used here, so a place of 0 means the
    // target was refused.
    playMatch(50, 4, 49);
    updateHighScores();
    EXPECT_EQ(highScorePlace, 0);
    EXPECT_EQ(readFileBytes(elsewhere.file("notes.txt")), target);
    EXPECT_EQ(namesIn(elsewhere.path()), before);
  }
  // These targets are accepted: an empty one starts a list, a scrambled one is updated and an old
  // one is converted first. The result is read at the target, so it must have been written through
  // the link.
  for (const std::string& target : {std::string(), list, oldList({entryOf(40)})}) {
    TempDir save, elsewhere;
    savePath = save.dosPath();
    writeFileBytes(elsewhere.file("scores"), target);
    ASSERT_EQ(symlink(elsewhere.file("scores").c_str(), save.file("CARDOMAT.SCR").c_str()), 0);
    playMatch(12, 4, 49);
    updateHighScores();
    EXPECT_EQ(
        readFileBytes(elsewhere.file("scores")),
        storedList(withFillers(target.empty() ? std::vector<std::string>{quixEntry}
                                              : std::vector<std::string>{entryOf(40), quixEntry})));
  }
}

// An old list is read no further than its first 64 KiB, however long a line is.
TEST_F(HighScoreFile, AnOldListFarLargerThanTheBoundIsReadOnlyAsFarAsItCanMatter) {
  // The second line is 64 MiB long. Its first 35 characters become an entry, while the 30 after it
  // lies beyond the bound and is lost.
  writeFileBytes(
      scr, entryOf(40) + "\r\n" + std::string(64u << 20, 'x') + "\r\n" + entryOf(30) + "\r\n");
  convertHighScores(savePath);
  EXPECT_EQ(readFileBytes(scr), storedList(withFillers({entryOf(40), std::string(35, 'x')})));
}

TEST_F(HighScoreFile, ConversionFillsMissingLinesAndKeepsEntriesThirtyFiveLong) {
  // Line by line: a whole entry, one three characters too long that is cut to 35, an empty line
  // that becomes a filler, and one of 30 characters that gets five blanks. The last ends in LF
  // alone, which must do as well.
  writeFileBytes(
      scr, quixEntry + "\r\n" + entryOf(10) + "XYZ\r\n\r\n" + entryOf(9).substr(0, 30) + "\n");
  convertHighScores(savePath);
  EXPECT_EQ(readFileBytes(scr), storedList(withFillers({quixEntry, entryOf(10), fillerEntry,
                                                        entryOf(9).substr(0, 30) + "     "})));
}

TEST_F(HighScoreFile, DamagedListKeepsItsWholeEntriesAndIsWrittenWhole) {
  const std::vector<std::string> entries{entryOf(40), entryOf(30), entryOf(20)};
  const std::string three = storedList(entries);
  struct Case {
    std::string file;
    std::vector<std::string> kept;
    int placeOf35;
  };
  // What counts is the number of whole entries: 36 bytes hold one, 104 hold two and 34 over, and
  // 699 hold nineteen, of which three are real. The cut-off rest gives way to a filler.
  const Case cases[] = {
      {"", {}, 1},
      {three.substr(0, 1), {}, 1},
      {three.substr(0, 34), {}, 1},
      {three.substr(0, 36), {entryOf(40)}, 2},
      {three.substr(0, 104), {entryOf(40), entryOf(30)}, 2},
      {storedList(withFillers(entries)).substr(0, 699), entries, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.size());
    writeFileBytes(scr, c.file);
    // No entry is due here, yet the list must still be brought up to 700 bytes.
    playMatch(0, 0, 0);  // takes no place
    updateHighScores();
    EXPECT_EQ(highScorePlace, 0);
    EXPECT_EQ(readFileBytes(scr), storedList(withFillers(c.kept)));

    // The damaged file is put back, so this time completing it and entering a match happen in one
    // update.
    writeFileBytes(scr, c.file);
    playMatch(35, 4, 49);
    updateHighScores();
    EXPECT_EQ(highScorePlace, c.placeOf35);
    std::vector<std::string> expected = withFillers(c.kept);
    expected.insert(expected.begin() + (c.placeOf35 - 1), quixAt(35));
    expected.pop_back();
    EXPECT_EQ(readFileBytes(scr), storedList(expected));
  }
}

TEST_F(HighScoreFile, WholeEntriesAreNotDamage) {
  // A list of two entries is short, but its 70 bytes divide evenly by 35, so it is not completed.
  // In the longer one, twenty whole entries come before the tail, which stays.
  const std::string ten = storedList({entryOf(40), entryOf(30)});
  const std::string longer = storedList(withFillers({entryOf(40)})) + "tail";
  for (const std::string& file : {ten, longer}) {
    writeFileBytes(scr, file);
    playMatch(0, 0, 0);
    updateHighScores();
    EXPECT_EQ(highScorePlace, 0);
    EXPECT_EQ(readFileBytes(scr), file);
  }
}

TEST_F(HighScoreFile, RandomBytesNeverCrashAndLeaveAWholeList) {
  std::mt19937 generator(3);
  std::uniform_int_distribution<int> byte(0, 255);
  // Lengths on both sides of one entry, ten entries and a full list, and one far beyond it.
  for (int length : {1, 34, 35, 70, 351, 699, 700, 701, 5000}) {
    SCOPED_TRACE(length);
    std::string bytes;
    for (int i = 0; i < length; ++i) bytes.push_back(static_cast<char>(byte(generator)));
    writeFileBytes(scr, bytes);
    playMatch(500, 4, 2000);
    updateHighScores();
    const std::string after = readFileBytes(scr);
    // The bytes may happen to read as higher averages, which leaves no place for the match; an
    // unchanged file is therefore accepted, but a rewritten one must be a full list.
    if (after != bytes) {
      EXPECT_EQ(after.size(), 700u);
    }
    if (highScorePlace > 0) {
      // Places count from 1 and records from 0, so place 3 starts at byte 70.
      const std::size_t start = std::size_t(highScorePlace - 1) * 35;
      EXPECT_EQ(unscrambleRecord(after.substr(start, 35)),
                highScoreEntry(500, "QUIX", 2000, 100, 4, false, 1994, 3, 7));
    }
  }
}

TEST_F(HighScoreFile, NoDiskTouchesNoFile) {
  noDisk = true;
  updateHighScores();
  EXPECT_EQ(highScorePlace, 0);
  // Without a disk not even the list of fillers is created.
  EXPECT_FALSE(fileExists(scr));
}

TEST_F(HighScoreFile, UpdateShowsTheDiskPointerAndRestoresTheShape) {
  for (bool listThere : {false, true}) {
    if (!listThere) std::filesystem::remove(scr);
    // An index that names no shape makes the last step of the update leave the pointer alone, so
    // the disk shape shown during the work can still be seen afterwards.
    pointerShape = 9;  // not a shape: the one in force stays as the update left it
    updateHighScores();
    EXPECT_TRUE(sameShape(mouseDriver.shape, diskShape));
    pointerShape = 6;
    updateHighScores();
    EXPECT_TRUE(sameShape(mouseDriver.shape, pointerShapes[6]));
  }
  // Without a mouse the disk shape must not be set either: with index 9 nothing would put the old
  // one back, and shape 6 would be gone.
  mousePresent = false;
  pointerShape = 9;
  updateHighScores();
  mousePresent = true;
  EXPECT_TRUE(sameShape(mouseDriver.shape, pointerShapes[6]));
}

TEST_F(HighScoreFile, UnwritableSaveDirectoryGivesNoPlace) {
  // A directory with the list's own name, so the path exists but can be neither read nor replaced
  // as a file.
  std::filesystem::create_directories(dir.path() + "/asdir/CARDOMAT.SCR");
  for (const std::string& path : {dir.path() + "/missing\\", dir.path() + "/asdir\\"}) {
    SCOPED_TRACE(path);
    savePath = path;
    updateHighScores();
    EXPECT_EQ(highScorePlace, 0);
    // Called directly as well, since a conversion must neither create the missing directory nor
    // remove the one in the list's place.
    convertHighScores(savePath);
  }
  EXPECT_FALSE(fileExists(dir.path() + "/missing"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/asdir/CARDOMAT.SCR"));
}

TEST_F(HighScoreFile, ListThatCannotBeReplacedStaysAsItWas) {
  // At this depth the test can still write the list itself, but the update cannot replace it.
  const std::string deep = deepDirectory(dir.path(), 4080);
  savePath = deep + "\\";
  const std::string good = storedList(withFillers({entryOf(40)}));
  const std::string old = oldList({entryOf(40)});
  // Each of the three needs a write for its own reason: a new entry, a conversion, and the
  // completing of 50 bytes, which are one entry and a part.
  for (const std::string& file : {good, old, good.substr(0, 50)}) {
    writeFileBytes(deep + "/CARDOMAT.SCR", file);
    updateHighScores();
    EXPECT_EQ(highScorePlace, 0);
    EXPECT_EQ(readFileBytes(deep + "/CARDOMAT.SCR"), file);
  }
}

TEST_F(HighScoreFile, ReadOnlySaveDirectoryKeepsTheList) {
  const std::string file = storedList(withFillers({entryOf(40)}));
  for (const std::string& bytes : {file, oldList({entryOf(40)}), file.substr(0, 50)}) {
    // Written before the directory becomes read-only, since creating the file needs a writable
    // one.
    writeFileBytes(scr, bytes);
    ReadOnlyDirectory readOnly(dir.path());
    if (!readOnly.made()) GTEST_SKIP() << "no read-only directory here";
    updateHighScores();
    EXPECT_EQ(highScorePlace, 0);
    EXPECT_EQ(readFileBytes(scr), bytes);
  }
}

}  // namespace
