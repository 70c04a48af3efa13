// The high score file CARDOMAT.SCR: the 20 best matches by average score per hand.
#pragma once

#include <string>
#include <vector>

inline const std::string highScoreFileName = "CARDOMAT.SCR";

inline constexpr int highScoreEntryLength = 35;
inline constexpr int highScoreEntries = 20;
// An empty place: its year begins with "0", which no real entry has.
inline const std::string fillerEntry = "  0........   0  0 0FALSE00/00/0000";

// Enters the finished match into the list when it takes a place, and sets
// highScorePlace to that place (0 for none). Under NODISK nothing is touched.
void updateHighScores();
// The same with the match's date given.
void updateHighScoresOn(int year, int month, int day);
// Rewrites a file in the old unscrambled form in the scrambled form.
void convertHighScores(const std::string& savePath);
// The entries of a file in the old form as its conversion stores them; none when it
// cannot be read or, behind a link, holds more than an old list.
std::vector<std::string> oldHighScoreEntries(const std::string& savePath);

// An entry's structure: 35 characters, digits or spaces in the number fields 1-3,
// 12-20, 26-27 and 29-30, "TRUE " or "FALSE" at 21-25, "/" at 28 and 31 and digits at
// 32-35. The name is not examined: an old name may hold any byte.
bool highScoreEntryWellFormed(const std::string& entry);
// The first 35 bytes of a file in the old form: a well-formed entry with "FALSE" at
// 21-25 (an old list whose first entry is not Oklahoma).
bool highScoresOldForm(const std::string& first35);

// The 20 entries of a list, with filler entries for the places the file does not fill.
struct HighScoreList {
  std::vector<std::string> entries;
  // A read would have run past the end of the file: the list is written whole at the next update.
  bool damaged = false;
};
// The list held by a file's first 700 bytes: whole entries only, unscrambled.
HighScoreList readHighScoreList(const std::string& bytes);

// The 35-character entry of a match; every value is limited to its field.
std::string highScoreEntry(int average, const std::string& name, int score, int limit, int hands,
                           bool oklahoma, int year, int month, int day);
// The average in characters 1-3.
int entryAverage(const std::string& entry);
// A real entry, not a filler: its year begins with "1" or higher.
bool entryReal(const std::string& entry);
// The place 1..20 a match takes in the list, 0 when none: before the first
// entry with a lower average, or at the first empty place.
int placeInList(const std::vector<std::string>& entries, int average, int hands, int score);
