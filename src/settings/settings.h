// The game settings (GameSettings) and the command line's results.
#pragma once

#include <string>

// GameSettings, in the order of the options file.
inline std::string playerName = "PLAYER";  // at most 8 characters
inline int scoreLimit = 100;               // 0..999
inline bool sortByRank = true;             // yes = "RANK", no = "SUIT"
inline bool bigCards = false;              // shown, toggled and saved only
inline bool oklahoma = false;
inline bool easyGame = false;
inline bool proGame = false;  // the PRO computer; never together with easyGame
inline bool knocking = true;
inline int pointerShape = 1;        // the shape in force, 0..7
inline int storedPointerShape = 0;  // the file's pointer number while no mouse is present
inline int ginBonus = 25;           // 20 or 25
inline int undercutBonus = 25;      // 10 or 25

// Results of the command line.
inline std::string savePath;  // ends in "\" or ":" once settled
inline bool noDisk = false;
inline bool skipIntro = false;

// Defaults of the rules and the limit; the name and the pointer stay.
void applyDefaultSettings();
// The settings and the command line's results as the program starts, before the command
// line and the options file: the default rules, the name PLAYER, no limit (0), pointer 1,
// the current directory.
void resetSettings();
