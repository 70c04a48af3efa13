// The program-wide start values, and the one place where lower layers are connected
// to the upper ones.
#pragma once

#include <string>

// Shown by the title screen and the usage text.
inline const std::string versionText = "1.2";
// The maker, in the title's credit line, the usage text and the support notice.
inline const std::string makerName = "its developers";
// The title's notice: its first letter is ringed, which makes the "C" a copyright mark.
inline const std::string noticeText = "C 2026";
// The same notice on the console, where no ring can be drawn.
inline const std::string consoleNoticeText = "(C) 2026";

// The start values of everything the game keeps: the settings and the command line's
// results, the input, the match and the hand, the arrangement's owner mark, the last
// hints and the statistics record. The program sets them once, before the command line;
// tests start every case from them.
void setStartValues();

// Connects what a lower layer calls upward: the stock's counter on the table, the end of
// the hand when the stock runs out, and the match log written as the program ends.
void connectLayers();
