/*
 * Checks intToText against a table: the width is a minimum, so 12345 in width 3 keeps five digits.
 */
#include "settings/text_fields.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFields, NumbersAreRightAlignedAndNeverCut) {
  struct Case {
    long value;
    int width;
    const char* text;
  };
  const Case cases[] = {{7, 3, "  7"}, {-12, 5, "  -12"}, {12345, 3, "12345"}, {0, 0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(intToText(c.value, c.width), c.text);
}

}  // namespace
