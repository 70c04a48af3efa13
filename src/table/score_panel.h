// Number formatting, the score panel and the stock counter.
#pragma once

#include <string>

// Mode 1: right-aligned in three places ("  7", " 42", "999"), four digits from
// 1000 on (a fifth digit is dropped). Any other mode: plain ("-5", "10").
std::string formatNumber(int value, int mode);

// The box at the left of the table: both match scores, the hand number and the
// limit. Draws over what is there; the caller clears first where needed.
void drawScorePanel(const std::string& name, int playerScore, int computerScore, int handNumber,
                    int limit, int frame, int highlight);

// The cards left in the stock (52 - dealt), on the stock picture; in frameColour
// once 7 or fewer are left. The stock calls it after each draw from the 21st on.
void drawStockCounter(int dealt);
