// The command line: the first word's adapter, the game words and the save directory.
#pragma once

#include <cstdint>
#include <string>

// The graphics choice of the start sequence.
inline int graphDriver = 0;
inline int graphMode = 1;

// The text with a..z turned into A..Z.
std::string upperCased(std::string text);
// The first n characters of the text (all of it when shorter).
std::string leftChars(const std::string& text, int n);
// The character's code minus the code of "0".
int16_t digitsValue(char character);

// The adapter a first word forces: false when it forces none (detection decides).
bool forcedAdapter(const std::string& upperWord, int& driver, int& mode);
// graphDriver and graphMode from the first word, or from detection.
void chooseAdapter(const std::string& firstWord);
// A driver the game can run on: CGA, MCGA or AT&T.
bool supportedDriver(int driver);

// Applies one command-line word, as typed, to the settings by the first rule that matches.
void applyCommandWord(const std::string& word);
// Reads words 1..6 of the command line; further words are ignored.
void readCommandLine();
// Keeps savePath only if its directory can hold the options file.
void optionsProbe();
// The current directory (".\\") when no save directory was given.
void settleSavePath();
