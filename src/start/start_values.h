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

// The start values of the flags, the per-match state, the input and the settings
// that the command line fills in.
void setStartValues();

// Connects what a lower layer calls upward: the stock's counter on the table and the
// end of the hand when the stock runs out.
void connectLayers();
