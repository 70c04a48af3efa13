/*
 * Chains each byte to the stored byte before it and to the record's length, so a record must be
 * unscrambled at its exact stored length.
 */
#include "records/scramble.h"

std::string scrambleRecord(const std::string& text) {
  const int length = static_cast<int>(text.size());
  std::string stored(text.size(), '\0');
  int prev = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // For "AB", length 2: 0 + 2 + 65 = 67, then 67 + 2 + 66 = 135.
    int v = prev + length + static_cast<unsigned char>(text[i]);
    while (v > 255) v -= 255;  // 255 itself stays 255
    stored[i] = static_cast<char>(v);
    prev = v;
  }
  return stored;
}

std::string unscrambleRecord(const std::string& stored) {
  const int length = static_cast<int>(stored.size());
  std::string text(stored.size(), '\0');
  int prev = 0;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const int b = static_cast<unsigned char>(stored[i]);
    int v = b - prev - length;
    prev = b;
    while (v < 0) v += 255;
    text[i] = static_cast<char>(v);
  }
  return text;
}
