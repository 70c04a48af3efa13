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

// Connects what a lower layer calls upward: the stock's counter on the table and the end
// of the hand when the stock runs out.
void connectLayers();

// The program's end, in this order: the text shown in the window waits for its reader;
// then the terminal is given back, the match log is kept beside the game's files, a
// session log ends (a replayed one is checked), a recorded or replayed session's last
// picture is written, the page keeps the last picture, and the temporary files of
// unfinished writes go. The program registers them first, before anything can end it.
void registerEndHandlers();
