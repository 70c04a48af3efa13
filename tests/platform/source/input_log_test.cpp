/*
 * Checks that the input log gives back what was put into it, and that a damaged file is cut off
 * where the damage starts. Entries go into a LogWriter, its bytes into a file with a header, and
 * readLog and LogReader bring them back. The later tests build the file chunk by chunk, with one
 * CRC value handed from headerChunk to each dataChunk, and then change its bytes. A broken header
 * makes readLog fail, while damage after it still lets readLog succeed and shows in damagedAt.
 */
#include "platform/source/input_log.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Kind = LogEntryKind;

// Fields a kind does not use stay zero, so that a whole entry can be compared after the round
// trip.
LogEntry entry(Kind kind, uint64_t value = 0, int x = 0, int y = 0, uint32_t ms = 0) {
  LogEntry e{kind, value};
  e.x = x;
  e.y = y;
  e.ms = ms;
  return e;
}

bool same(const LogEntry& a, const LogEntry& b) {
  return a.kind == b.kind && a.value == b.value && a.x == b.x && a.y == b.y && a.ms == b.ms;
}

std::string describe(const LogEntry& e) {
  return "kind " + std::to_string(int(e.kind)) + " value " + std::to_string(e.value) + " at " +
         std::to_string(e.x) + "," + std::to_string(e.y) + " ms " + std::to_string(e.ms);
}

// Reads a whole file into entries and leaves the header in log for the caller. The reader learns
// from the file's own header whether polls carry milliseconds, so a wrong flag there would garble
// every later entry. A failed read is reported but does not stop the test.
std::vector<LogEntry> readBack(const std::string& file, LogContents& log) {
  std::string problem;
  EXPECT_TRUE(readLog(file, log, problem)) << problem;
  LogReader reader(log.entries, log.header.timed);
  std::vector<LogEntry> entries;
  for (LogEntry e; reader.peek(e); reader.take()) entries.push_back(e);
  return entries;
}

// One of the words holds a blank, so the words must come back separately and not as one line split
// at blanks.
LogHeader sessionHeader(bool timed) {
  LogHeader header;
  header.build = buildId;
  header.timed = timed;
  header.words = {"GO", "050", "Anna Lee"};
  return header;
}

// The times jump from 3061234 down to 2 and up to 8640099, so the differences between them have
// both signs. The moves likewise include a negative x and a y beyond the screen's height.
TEST(InputLog, EveryEntryComesBackAsItWentInAndRunsComeBackAsOne) {
  const std::vector<LogEntry> written = {
      entry(Kind::seed, 0xFEDCBA9876543210ULL),
      entry(Kind::time, 3061234),
      entry(Kind::idlePolls, 1, 0, 0, 20),
      entry(Kind::idlePolls, 1, 0, 0, 35),
      entry(Kind::move, 0, 639, 199),
      entry(Kind::buttons, 3),
      entry(Kind::poll, 0, 0, 0, 7),
      entry(Kind::move, 0, -4, 1000),
      entry(Kind::key, 'D'),
      entry(Kind::extendedKey, 72),
      entry(Kind::poll, 0, 0, 0, 0),
      entry(Kind::time, 2),
      entry(Kind::time, 8640099),
      entry(Kind::date, 19940307, 1),
      entry(Kind::delayEnd),
      entry(Kind::consoleChecks, 1),
      entry(Kind::consoleChecks, 1),
      entry(Kind::consoleKeyWaiting),
      entry(Kind::consoleKey, 27),
      entry(Kind::check, 0x0123456789ABCDEFULL),
      entry(Kind::end, 69),
  };
  // 21 entries go in and 19 come back: the idle polls at 2 and 3 become one entry of 2 polls and
  // 20 + 35 = 55 ms, and the console checks at 15 and 16 become one of 2.
  const std::vector<LogEntry> read = {
      written[0],  written[1],  entry(Kind::idlePolls, 2, 0, 0, 55),
      written[4],  written[5],  written[6],
      written[7],  written[8],  written[9],
      written[10], written[11], written[12],
      written[13], written[14], entry(Kind::consoleChecks, 2),
      written[17], written[18], written[19],
      written[20],
  };
  for (bool timed : {true, false}) {
    LogWriter writer(timed);
    for (const LogEntry& e : written) writer.add(e);
    LogContents log;
    const std::vector<LogEntry> back =
        readBack(logFile(sessionHeader(timed), writer.complete()), log);
    EXPECT_EQ(log.header.words, sessionHeader(timed).words);
    EXPECT_EQ(log.header.build, buildId);
    // The loop below indexes back by the length of read, so a difference in size has to stop the
    // test here.
    ASSERT_EQ(back.size(), read.size()) << "timed " << timed;
    for (std::size_t i = 0; i < read.size(); ++i) {
      LogEntry expected = read[i];
      // An untimed log holds no milliseconds, so the run of 55 ms is expected with 0 while its
      // count of 2 stays.
      if (!timed) expected.ms = 0;
      EXPECT_TRUE(same(back[i], expected)) << "timed " << timed << ", entry " << i << ": "
                                           << describe(back[i]) << ", not " << describe(expected);
    }
  }
}

TEST(InputLog, AMinuteOfIdlePollsTakesAFewBytes) {
  LogWriter writer(true);
  for (int i = 0; i < 1200; ++i) writer.add(entry(Kind::idlePolls, 1, 0, 0, 50));
  // The run is one entry: a tag of 1 byte, the count 1200 as a varint of 2 bytes and 1200 * 50 =
  // 60000 ms as one of 3, which makes 6.
  EXPECT_LE(writer.complete().size(), 6u);
  // A poll that took something ends the run; the next idle polls make another.
  writer.add(entry(Kind::key, 'A'));
  writer.add(entry(Kind::poll, 1, 0, 0, 50));
  for (int i = 0; i < 1200; ++i) writer.add(entry(Kind::idlePolls, 1, 0, 0, 50));
  // The first run's 6 bytes, 2 for the key, 2 for its poll and 6 for the second run make 16.
  // Calling complete() in between must not close or lose anything.
  EXPECT_LE(writer.complete().size(), 16u);
}

// Keys and moves belong to the poll that takes them, so complete() leaves them out until that poll
// is added. Otherwise a log could end in input that no poll ever took.
TEST(InputLog, TheKeysOfAPollUnderWayAreNotYetPartOfTheLog) {
  LogWriter writer(false);
  writer.add(entry(Kind::idlePolls, 1));
  writer.add(entry(Kind::time, 100));
  const std::string before = writer.complete();
  writer.add(entry(Kind::key, 'Q'));
  writer.add(entry(Kind::move, 0, 10, 20));
  EXPECT_EQ(writer.complete(), before);
  writer.add(entry(Kind::poll));
  EXPECT_GT(writer.complete().size(), before.size());
  // What the file is written with as it comes keeps a run that may go on.
  LogWriter stream(true);
  stream.add(entry(Kind::key, 'Q'));
  stream.add(entry(Kind::poll, 1, 0, 0, 5));
  stream.add(entry(Kind::idlePolls, 1, 0, 0, 5));
  const std::string finished = stream.takeFinished();
  EXPECT_EQ(finished.size(), 4u) << "the key and its poll, not the idle poll";
  stream.add(entry(Kind::time, 1));
  // Only what has been finished since the last call is handed out: 3 bytes for the idle run (tag,
  // count, ms) and 2 for the time. The time is what closes the run.
  EXPECT_EQ(stream.takeFinished().size(), 5u) << "the idle run of one, then the time";
}

// A log of a header and three chunks of entries, for the damage below.
struct ThreeChunks {
  std::string file;
  std::size_t chunkStart[3];
  std::vector<LogEntry> entries[3];

  ThreeChunks() {
    // The CRC runs on from chunk to chunk, so a chunk is valid only behind the one it was written
    // after. That is how two whole chunks in the wrong order are noticed.
    uint32_t crc = 0;
    file = headerChunk(sessionHeader(true), crc);
    LogWriter writer(true);
    for (int c = 0; c < 3; ++c) {
      // Each chunk ends in a time, after its poll, so no key is pending and no run is open, and
      // takeFinished hands over all three entries.
      entries[c] = {entry(Kind::key, uint64_t('1' + c)), entry(Kind::poll, 1, 0, 0, 30),
                    entry(Kind::time, uint64_t(c) * 100)};
      for (const LogEntry& e : entries[c]) writer.add(e);
      // Taken before the chunk is appended, so it is the offset of the chunk's first byte, which
      // is also what damagedAt reports.
      chunkStart[c] = file.size();
      file += dataChunk(writer.takeFinished(), crc);
    }
  }
};

TEST(InputLog, DamageEndsTheEntriesWhereItBegins) {
  const ThreeChunks log;
  struct Case {
    const char* shows;
    std::string bytes;
    std::size_t chunksKept;
    std::size_t damagedAt;
  };
  std::string flipped = log.file;
  // A single bit is enough: the second chunk is refused, and the untouched third is given up with
  // it, since nothing after damage is read.
  flipped[log.chunkStart[1] + 2] ^= 0x01;
  std::string swapped = log.file.substr(0, log.chunkStart[0]) +
                        log.file.substr(log.chunkStart[1], log.chunkStart[2] - log.chunkStart[1]) +
                        log.file.substr(log.chunkStart[0], log.chunkStart[1] - log.chunkStart[0]) +
                        log.file.substr(log.chunkStart[2]);
  // A cut exactly between two chunks is no damage, only a shorter log. In the last case the length
  // byte announces 127 bytes where two follow.
  const Case cases[] = {
      {"whole", log.file, 3, std::string::npos},
      {"cut in the last chunk", log.file.substr(0, log.file.size() - 2), 2, log.chunkStart[2]},
      {"cut after the first chunk", log.file.substr(0, log.chunkStart[1]), 1, std::string::npos},
      {"a byte of the second chunk changed", flipped, 1, log.chunkStart[1]},
      {"two chunks swapped", swapped, 0, log.chunkStart[0]},
      {"a chunk's length past the end", log.file.substr(0, log.chunkStart[1]) + "\x7f" + "ab", 1,
       log.chunkStart[1]},
  };
  for (const Case& c : cases) {
    LogContents contents;
    std::string problem;
    ASSERT_TRUE(readLog(c.bytes, contents, problem)) << c.shows << ": " << problem;
    EXPECT_EQ(contents.damagedAt, c.damagedAt) << c.shows;
    LogReader reader(contents.entries, true);
    std::size_t count = 0;
    for (LogEntry e; reader.peek(e); reader.take()) ++count;
    // Every chunk holds 3 entries, so two chunks kept must give 6; part of a damaged chunk would
    // make the count uneven.
    EXPECT_EQ(count, 3 * c.chunksKept) << c.shows;
  }
}

// Without a whole header readLog returns false and names the reason, unlike damage among the
// entries. The CRC is checked before the form's number, so a changed number with the old CRC
// counts as damage.
TEST(InputLog, AFileWithoutAWholeHeaderIsNoLog) {
  const ThreeChunks log;
  std::string otherForm = log.file.substr(0, log.chunkStart[0]);
  otherForm[1 + 8] = 2;  // the form's number, after the length and the magic
  struct Case {
    std::string bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"", "it is no log of this game"},
      {"a script\nkey D\n", "it is no log of this game"},
      {log.file.substr(0, log.chunkStart[0] - 1), "its header is damaged or cut short"},
      {otherForm + log.file.substr(log.chunkStart[0]), "its header is damaged or cut short"},
  };
  for (const Case& c : cases) {
    LogContents contents;
    std::string problem;
    EXPECT_FALSE(readLog(c.bytes, contents, problem)) << c.problem;
    EXPECT_EQ(problem, c.problem);
  }
  // The same header of another form, its CRC made right.
  LogContents contents;
  std::string problem;
  // Drops the length byte in front and the four CRC bytes at the end, 5 in all, leaving what the
  // header's CRC covers.
  std::string payload = otherForm.substr(1, otherForm.size() - 5);
  uint32_t crc = crc32(payload);
  std::string rebuilt = otherForm.substr(0, 1) + payload;
  // The CRC is stored with its lowest byte first.
  for (int i = 0; i < 4; ++i) rebuilt.push_back(char(crc >> (8 * i)));
  EXPECT_FALSE(readLog(rebuilt, contents, problem));
  EXPECT_EQ(problem, "it is a log of another form");
}

// An entry's tag and then its values, as the writer would put them.
std::string tagged(Kind kind, std::initializer_list<int64_t> signedValues,
                   std::initializer_list<uint64_t> values = {}, std::string tail = "") {
  // The order is fixed: tag, signed values, unsigned values, then raw bytes such as a key's
  // character or the day of the week.
  std::string out(1, char(kind));
  for (int64_t v : signedValues) putSigned(out, v);
  for (uint64_t v : values) putVarint(out, v);
  return out + tail;
}

TEST(InputLog, EntriesOutsideWhatTheProgramReadsAreDamage) {
  // Each chunk's CRC is right: the entries themselves are what is wrong.
  struct Case {
    const char* shows;
    std::string entries;
  };
  // Several cases stand just past a limit: the round trip above accepts the time 8640099, so
  // 8640100 is the first refused. The last case is a key's tag without its character.
  const Case cases[] = {
      {"no such kind", std::string(1, '\x00')},
      {"a kind past the last", std::string(1, char(int(Kind::end) + 1))},
      {"a run of no polls", tagged(Kind::idlePolls, {}, {0, 5})},
      {"a time past the day's end", tagged(Kind::time, {8640100})},
      {"a time before midnight", tagged(Kind::time, {-1})},
      {"a month 13", tagged(Kind::date, {}, {19941307}, std::string(1, '\0'))},
      {"a day of the week 7", tagged(Kind::date, {}, {19940307}, "\x07")},
      {"a status above 255", tagged(Kind::end, {}, {256})},
      {"a move off any screen", tagged(Kind::move, {1 << 21, 0})},
      {"a digest cut short", tagged(Kind::check, {}, {}, "\x01\x02\x03")},
      {"a varint of eleven bytes",
       std::string(1, char(Kind::seed)) + std::string(10, '\xff') + "\x01"},
      {"an entry cut at the chunk's end", tagged(Kind::key, {}, {}, "")},
  };
  for (const Case& c : cases) {
    // The header is timed, so the poll carries a value for its milliseconds, here 0.
    const std::string good = tagged(Kind::key, {}, {}, "A") + tagged(Kind::poll, {}, {0});
    uint32_t crc = 0;
    std::string file = headerChunk(sessionHeader(true), crc);
    file += dataChunk(good, crc);
    file += dataChunk(c.entries, crc);
    LogContents contents;
    std::string problem;
    ASSERT_TRUE(readLog(file, contents, problem)) << c.shows;
    EXPECT_NE(contents.damagedAt, std::string::npos) << c.shows;
    // The entries are compared as raw bytes: the sound chunk must be kept to its last byte, and
    // nothing of the bad one may be added.
    EXPECT_EQ(contents.entries, good) << c.shows << ": the entries before the damage";
  }
}

}  // namespace
