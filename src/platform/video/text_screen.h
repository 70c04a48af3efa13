// The text screen: 80x25 cells of the PC character set with their attributes and a
// cursor, and the picture of it that a display shows once graphics is closed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/graphics.h"

inline constexpr int textColumns = 80;
inline constexpr int textRows = 25;
// Light grey on black: what the console writes with.
inline constexpr uint8_t normalAttribute = 0x07;

// A cell: the code of its glyph and its attribute, the foreground colour in the low
// four bits and the background colour in the high four.
struct TextCell {
  uint8_t code = ' ';
  uint8_t attribute = normalAttribute;
};

class TextScreen {
 public:
  TextScreen() { clear(); }
  // Every cell blank in the current attribute, the cursor at the top left.
  void clear();
  // From the cursor to the end of its row; the cursor stays.
  void clearToEndOfLine();
  // Column 1..80, row 1..25; a place off the screen is ignored.
  void moveTo(int column, int row);
  // The glyph of code at the cursor in the current attribute; the cursor moves on, past
  // column 80 to the next row. Past the last row the screen scrolls up by a row.
  void put(uint8_t code);
  // The cursor to column 1 of the next row, scrolling at the last.
  void newLine();
  void setAttribute(uint8_t attribute) { attribute_ = attribute; }
  const TextCell& cell(int column, int row) const { return cells_[row - 1][column - 1]; }
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }
  // Counts every change; a display compares it to know when to present.
  uint64_t version() const { return version_; }

 private:
  void nextRow();

  TextCell cells_[textRows][textColumns];
  int column_ = 1, row_ = 1;
  uint8_t attribute_ = normalAttribute;
  uint64_t version_ = 0;
};

// What the console writes once graphics is closed, when the text screen is the window.
inline TextScreen textScreen;

// The picture of the text screen: 8x8 pixels a cell.
inline constexpr int textCellSize = 8;
inline constexpr int textPictureWidth = textColumns * textCellSize;
inline constexpr int textPictureHeight = textRows * textCellSize;

// The screen as textPictureWidth x textPictureHeight colour indices 0..15, row by row:
// each cell's glyph in its colours, the cursor as an underline in its cell's foreground.
void drawTextPicture(const TextScreen& screen, std::vector<uint8_t>& pixels);
// The sixteen colours of the text mode.
Rgb textColour(int index);

// Writes the picture of the text screen as a PNG; false on failure.
bool writeTextSnapshot(const std::string& path);
// Reads such a PNG back as colour indices, row by row; a colour of no index reads as
// 255. False when the file is not a picture of the text screen's size.
bool readTextSnapshot(const std::string& path, std::vector<uint8_t>& pixels);
