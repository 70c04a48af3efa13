/*
 * Pads, trims and checks text for fixed-width fields.
 */
#include "settings/text_fields.h"

std::string nameField(const std::string& name) {
  std::string field = name.substr(0, 8);
  field.resize(8, ' ');
  return field;
}

std::string withoutTrailingSpaces(std::string text) {
  // With nothing but spaces the search gives npos, and adding 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool isDigitChar(char c) { return c >= '0' && c <= '9'; }

std::string intToText(long value, int width) {
  std::string digits = std::to_string(value);
  if (int(digits.size()) < width) digits.insert(0, std::size_t(width) - digits.size(), ' ');
  return digits;
}
