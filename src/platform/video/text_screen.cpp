/*
 * Keeps a grid of character cells with a cursor and turns it into a picture of colour indices.
 * Writing stores a code with the current attribute and moves the cursor, scrolling at the bottom;
 * each such change raises the version that a display can compare. Drawing only reads the screen
 * and repaints every cell, so it needs no record of what changed.
 */
#include "platform/video/text_screen.h"

#include <algorithm>

#include "platform/video/pc_glyphs.h"

namespace {

// The scan lines of a cell that the cursor covers, as on the machine's adapter.
constexpr int cursorTop = 6, cursorBottom = 7;

constexpr Rgb colours[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

void drawCell(const TextCell& cell, int left, int top, bool cursor, std::vector<uint8_t>& pixels) {
  // Attribute 0x1E gives foreground 14 on background 1.
  const uint8_t foreground = cell.attribute & 15;
  const uint8_t background = cell.attribute >> 4;
  for (int row = 0; row < textCellSize; ++row) {
    const bool underline = cursor && row >= cursorTop && row <= cursorBottom;
    uint8_t* line = &pixels[std::size_t(top + row) * textPictureWidth + std::size_t(left)];
    for (int col = 0; col < textCellSize; ++col) {
      line[col] = underline || pcGlyphPixel(cell.code, col, row) ? foreground : background;
    }
  }
}

}  // namespace

// The constructor runs this too, so a new screen starts at version 1.
void TextScreen::clear() {
  for (auto& row : cells_) std::fill(std::begin(row), std::end(row), TextCell{' ', attribute_});
  column_ = row_ = 1;
  ++version_;
}

void TextScreen::clearToEndOfLine() {
  TextCell* row = cells_[row_ - 1];
  // Columns count from 1, so the fill includes the cursor's own cell; at column 80 it blanks just
  // that one.
  std::fill(row + column_ - 1, row + textColumns, TextCell{' ', attribute_});
  ++version_;
}

void TextScreen::moveTo(int column, int row) {
  if (column < 1 || column > textColumns || row < 1 || row > textRows) return;
  column_ = column;
  row_ = row;
  ++version_;
}

void TextScreen::put(uint8_t code) {
  cells_[row_ - 1][column_ - 1] = {code, attribute_};
  // The wrap happens at once: a character put in the last cell scrolls the screen and ends up in
  // row 24.
  if (++column_ > textColumns) {
    column_ = 1;
    nextRow();
  }
  ++version_;
}

void TextScreen::newLine() {
  column_ = 1;
  nextRow();
  ++version_;
}

// Leaves the column and the version to its callers.
void TextScreen::nextRow() {
  if (row_ < textRows) {
    ++row_;
    return;
  }
  // From the top down, so each row is copied up before it is overwritten.
  for (int row = 1; row < textRows; ++row) {
    std::copy(std::begin(cells_[row]), std::end(cells_[row]), cells_[row - 1]);
  }
  std::fill(std::begin(cells_[textRows - 1]), std::end(cells_[textRows - 1]),
            TextCell{' ', attribute_});
}

void drawTextPicture(const TextScreen& screen, std::vector<uint8_t>& pixels) {
  pixels.resize(std::size_t(textPictureWidth) * textPictureHeight);
  for (int row = 1; row <= textRows; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      const bool cursor = column == screen.cursorColumn() && row == screen.cursorRow();
      drawCell(screen.cell(column, row), (column - 1) * textCellSize, (row - 1) * textCellSize,
               cursor, pixels);
    }
  }
}

// The mask keeps the lookup inside the table: 16 reads as 0.
Rgb textColour(int index) { return colours[index & 15]; }
