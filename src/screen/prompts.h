// What several screens show and wait for alike: the MAIN MENU button, the prompt to
// press any key or button, and the wait of a timed message.
#pragma once

#include <string>

#include "screen/choice_row.h"

// The MAIN MENU button of the options and statistics screens (keys M and Enter), with
// the label each screen gives it.
constexpr ChoiceRow mainMenuRow(int choice, RowLabel label) {
  return {choice, {150, 72, 485, 104}, false, "M\r", {150, 41, 485, 59}, boxFrame(75, 41, 242, 59),
          label};
}

// "PRESS ANY MOUSE BUTTON" with a mouse, "PRESS ANY KEY" without, and the rest of the line.
std::string pressAnyText(const std::string& rest);

// Until a button or a key, or until the clock's seconds have changed the given number
// of times; the key stays in the buffer. Rests restMs between its reads.
void waitForInputOrSeconds(int seconds, int restMs);
