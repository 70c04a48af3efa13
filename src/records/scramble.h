// Record line scrambling of the statistics and high score files.
#pragma once

#include <string>

// The stored form of a record text: each byte depends on the text's length
// and on every character before it. Codes come out in 1..255.
std::string scrambleRecord(const std::string& text);
// The text of a stored record; the inverse of scrambleRecord for codes 0..254.
std::string unscrambleRecord(const std::string& stored);
