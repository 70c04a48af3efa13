// The high scores screen: the list in CARDOMAT.SCR.
#pragma once

#include <string>

void showHighScores();

// The screen's row of the entry at place rank (1..20) in the file: rank, average,
// name, score, limit, hands, "Y" or "N" for Oklahoma, and the date with two-digit
// month, day and year.
std::string highScoreRow(int rank, const std::string& entry);
