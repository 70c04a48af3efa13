// The options file CARDOMAT.CFG in the save directory: one line of the game settings.
#pragma once

#include <string>

inline const std::string optionsFileName = "CARDOMAT.CFG";

// Reads the settings at start-up; a missing or malformed file is replaced by
// a fresh one with the defaults. Under NODISK the defaults apply.
void loadSettings();
// Writes the settings, showing the disk pointer meanwhile. Under NODISK nothing happens.
void saveSettings();

// A line of 17 or 19 characters with digits at positions 9 to 11.
bool optionsLineWellFormed(const std::string& line);
// Takes the settings from a well-formed line (any other changes nothing): a
// name or limit from the command line stays, and without a mouse the pointer
// number is kept aside.
void applyOptionsLine(const std::string& line);
// The 19-character line of the current settings.
std::string optionsLine();
