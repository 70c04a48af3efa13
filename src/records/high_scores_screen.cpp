#include "records/high_scores_screen.h"

#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "records/high_scores.h"
#include "records/record_file.h"
#include "screen/input.h"
#include "screen/prompts.h"
#include "settings/settings.h"
#include "table/score_panel.h"

namespace {

constexpr std::size_t listBytes = std::size_t(highScoreEntryLength) * highScoreEntries;

std::string highScorePath() { return savePath + highScoreFileName; }

// Characters first..last (1-based) of an entry.
std::string characters(const std::string& entry, int first, int last) {
  return entry.substr(std::size_t(first - 1), std::size_t(last - first + 1));
}

// A file still in the old plain form is rewritten scrambled first.
void convertOldForm() {
  std::string first;
  if (readRecordBytes(highScorePath(), std::size_t(highScoreEntryLength), first) == ioOk &&
      highScoresOldForm(first)) {
    convertHighScores(savePath);
  }
}

// The entries the file holds, in file order: whole entries only, at most 20. The
// places the file does not fill are fillers, which are never shown.
std::vector<std::string> readEntries() {
  std::string bytes;
  if (readRecordBytes(highScorePath(), listBytes, bytes) != ioOk) return {};
  // Still in the old form where it cannot be converted (a read-only directory).
  if (highScoresOldForm(bytes.substr(0, std::size_t(highScoreEntryLength))))
    return oldHighScoreEntries(savePath);
  return readHighScoreList(bytes).entries;
}

// Draws the valid entries from row 26 down; the number of rows drawn.
int drawRows(const std::vector<std::string>& entries) {
  setcolor(15);
  int k = 0;
  for (std::size_t i = 1; i <= entries.size(); ++i) {
    // A skipped entry still uses up its rank.
    if (!entryReal(entries[i - 1])) continue;
    outtextxy(2, 26 + 8 * k, highScoreRow(int(i), entries[i - 1]));
    ++k;
  }
  return k;
}

void drawHighScores(const std::vector<std::string>& entries) {
  hidePointer();
  settextstyle(SMALL_FONT, 0, 4);
  setusercharsize(1, 1, 3, 4);
  setcolor(highlightColour);
  outtextxy(10, 1, "Cardomat High Scores List - Average Score per Hand");
  setcolor(frameColour);
  line(5, 13, 310, 13);
  outtextxy(10, 15, "Rank  Avg  Name     Score  Limit  Hands Okl.  Date");
  const int k = drawRows(entries);
  if (k == 0) outtextxy(10, 43, " No high score file found.");
  setcolor(frameColour);
  line(5, 28 + 8 * k, 310, 28 + 8 * k);
  setcolor(highlightColour);
  outtextxy(10, 31 + 8 * k, pressAnyText(" TO CONTINUE."));
}

void waitForAnyInputAndDropKeys() {
  waitForAnyInput();
  while (keypressed()) readkey();
  lastKey = noKey;
}

}  // namespace

std::string highScoreRow(int rank, const std::string& fileEntry) {
  std::string entry = fileEntry;
  entry.resize(std::size_t(highScoreEntryLength), ' ');
  if (entry[25] == ' ') entry[25] = '0';
  if (entry[28] == ' ') entry[28] = '0';
  return std::string(rank < 10 ? " " : "") + "  " + formatNumber(rank, 0) + "   " +
         characters(entry, 1, 3) + "   " + characters(entry, 4, 11) + " " +
         characters(entry, 12, 15) + "   " + characters(entry, 16, 18) + "    " +
         characters(entry, 19, 20) + "    " + (entry[20] == 'F' ? "N" : "Y") + " " +
         characters(entry, 26, 31) + characters(entry, 34, 35);
}

void showHighScores() {
  if (noDisk) return;
  hidePointer();
  cleardevice();
  showPointer();
  if (mousePresent) setPointerShape(diskShape);
  convertOldForm();
  const std::vector<std::string> entries = readEntries();
  drawHighScores(entries);
  selectPointerShape(pointerShape);
  showPointer();
  waitForAnyInputAndDropKeys();
  showPointer();
}
