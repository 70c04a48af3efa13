// The input log's values at their bounds: a time that the differences carry past the
// day's end is damage, and a run of idle polls longer than a value holds is two runs.
#include <gtest/gtest.h>

#include <string>

#include "platform/source/input_log.h"

namespace {

LogContents readWritten(LogWriter& writer, bool timed) {
  LogHeader header;
  header.build = buildId;
  header.timed = timed;
  LogContents contents;
  std::string problem;
  EXPECT_TRUE(readLog(logFile(header, writer.complete()), contents, problem)) << problem;
  return contents;
}

TEST(InputLogBounds, ATimeCarriedToTheDaysEndIsDamage) {
  for (const uint64_t last : {8640099ULL, 8640100ULL}) {
    LogWriter writer(false);
    writer.add({LogEntryKind::time, 8640000});
    writer.add({LogEntryKind::time, last});
    const LogContents contents = readWritten(writer, false);
    EXPECT_EQ(contents.damagedAt == std::string::npos, last == 8640099) << last;
  }
}

TEST(InputLogBounds, IdlePollsOfMoreTimeThanAValueHoldsComeBackWhole) {
  LogWriter writer(true);
  for (int i = 0; i < 60; ++i) {  // each poll under a day, 55 days in all
    LogEntry poll{LogEntryKind::idlePolls, 1};
    poll.ms = 80'000'000;
    writer.add(poll);
  }
  writer.add({LogEntryKind::seed, 5});
  const LogContents contents = readWritten(writer, true);
  ASSERT_EQ(contents.damagedAt, std::string::npos);
  LogReader reader(contents.entries, true);
  uint64_t polls = 0, ms = 0;
  for (LogEntry entry; reader.peek(entry); reader.take()) {
    if (entry.kind == LogEntryKind::idlePolls) {
      polls += entry.value;
      ms += entry.ms;
    }
  }
  EXPECT_EQ(polls, 60u);
  EXPECT_EQ(ms, 4'800'000'000ULL);
}

// A varint of ten bytes holds 64 bits: its last byte 0 or 1.
TEST(InputLogBounds, AVarintPastSixtyFourBitsIsRefused) {
  for (const char last : {'\x01', '\x02', '\x7f'}) {
    const std::string bytes = std::string(9, '\xff') + last;
    std::size_t at = 0;
    uint64_t value = 0;
    EXPECT_EQ(getVarint(bytes, at, value), last == '\x01') << int(last);
    if (last == '\x01') {
      EXPECT_EQ(value, UINT64_MAX);
    }
  }
}

// A text whose length says more than is left is refused, however little is missing: a
// later read would start inside it.
TEST(InputLogBounds, ATextLongerThanWhatIsLeftIsRefused) {
  std::string bytes;
  putText(bytes, "ANNA 050");
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    std::size_t at = 0;
    std::string text;
    EXPECT_FALSE(getText(std::string_view(bytes).substr(0, cut), at, 100, text)) << cut;
  }
  std::size_t at = 0;
  std::string text;
  ASSERT_TRUE(getText(bytes, at, 100, text));
  EXPECT_EQ(text, "ANNA 050");
  EXPECT_EQ(at, bytes.size());
}

}  // namespace
