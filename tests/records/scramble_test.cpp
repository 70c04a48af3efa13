/*
 * Pins down the record scrambling with worked examples, a round trip over many lengths, and the
 * cases where a code is not recovered or a record is cut short.
 */
#include "records/scramble.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string codes(std::initializer_list<int> list) {
  std::string text;
  for (int code : list) text.push_back(static_cast<char>(code));
  return text;
}

TEST(RecordScrambling, WorkedExamplesBothWays) {
  struct Case {
    std::string text, stored;
  };
  // Each stored code is the text code plus the stored code before it plus the length, less 255
  // when above 255. For "abc", 97 + 3 = 100, 98 + 100 + 3 = 201, and 99 + 201 + 3 = 303 gives 48.
  const Case cases[] = {
      {"abc", codes({100, 201, 48})},
      {"", ""},
      {"A", codes({66})},
      {codes({254}), codes({255})},  // 255 stays 255
      {codes({0}), codes({1})},
      {codes({0, 0}), codes({2, 4})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scrambleRecord(c.text), c.stored) << c.text;
    EXPECT_EQ(unscrambleRecord(c.stored), c.text) << c.text;
  }
}

TEST(RecordScrambling, CodesZeroAndTwoFiftyFiveScrambleAlikeAndUnscrambleToZero) {
  EXPECT_EQ(scrambleRecord(codes({255})), scrambleRecord(codes({0})));
  EXPECT_EQ(unscrambleRecord(scrambleRecord(codes({255}))), codes({0}));
}

TEST(RecordScrambling, UnscramblingUndoesScramblingForEveryLengthAndCode) {
  std::mt19937 generator(5);
  // Code 255 is left out because it reads back as 0 and would fail the comparison.
  std::uniform_int_distribution<int> code(0, 254);
  for (int length = 0; length <= 255; ++length) {
    std::string text;
    for (int i = 0; i < length; ++i) text.push_back(static_cast<char>(code(generator)));
    const std::string stored = scrambleRecord(text);
    ASSERT_EQ(stored.size(), text.size());
    for (char b : stored) ASSERT_NE(b, '\0');
    ASSERT_EQ(unscrambleRecord(stored), text) << length;
  }
}

// The same characters scramble differently at another length, so a truncated
// record does not read back as its start.
TEST(RecordScrambling, TheLengthTakesPartInEveryByte) {
  // The first byte already differs: 'Q' is 81, stored as 81 + 8 = 89 at length 8 but 81 + 28 = 109
  // at length 28.
  const std::string record = "QUIX      125  3   2   1  24";
  EXPECT_NE(scrambleRecord(record.substr(0, 8)), scrambleRecord(record).substr(0, 8));
  EXPECT_NE(unscrambleRecord(scrambleRecord(record).substr(0, 8)), record.substr(0, 8));
}

}  // namespace
