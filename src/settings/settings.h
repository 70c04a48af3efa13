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

// Visits every setting, in the order of the options file, and then the command line's
// results: visit(value, start, low, high) with what resetSettings puts there and the
// bounds (a text's length) a kept value stays within.
template <class Visit>
void visitGameSettings(Visit&& visit) {
  visit(playerName, std::string("PLAYER"), 0, 8);
  visit(scoreLimit, 0, 0, 999);
  visit(sortByRank, true, 0, 1);
  visit(bigCards, false, 0, 1);
  visit(oklahoma, false, 0, 1);
  visit(easyGame, false, 0, 1);
  visit(proGame, false, 0, 1);
  visit(knocking, true, 0, 1);
  visit(pointerShape, 1, 0, 7);
  visit(storedPointerShape, 0, 0, 7);
  visit(ginBonus, 25, 20, 25);
  visit(undercutBonus, 25, 10, 25);
}

template <class Visit>
void visitCommandLineResults(Visit&& visit) {
  visit(savePath, std::string(), 0, 4096);
  visit(noDisk, false, 0, 1);
  visit(skipIntro, false, 0, 1);
}

// Defaults of the rules and the limit; the name and the pointer stay.
void applyDefaultSettings();
// The settings and the command line's results as the program starts, before the command
// line and the options file: the default rules, the name PLAYER, no limit (0), pointer 1,
// the current directory.
void resetSettings();
