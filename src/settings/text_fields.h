// Fixed-width text fields of the options line and the record files.
#pragma once

#include <string>

// The name left-aligned in 8 characters, filled up with spaces; a longer name is cut.
std::string nameField(const std::string& name);
// The name as stored in a field, without its trailing spaces.
std::string withoutTrailingSpaces(std::string text);
// "0".."9" only.
bool isDigitChar(char c);
// Integer to text with a minimum width, right-aligned with spaces, never cut.
std::string intToText(long value, int width);
