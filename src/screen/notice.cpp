/*
 * Wraps a message into capital lines, shows it and waits for the player's answer. showNotice picks
 * the way: with graphics closed the lines go to the console, otherwise into a frame whose height
 * follows their number. The framed way keeps the pixels, the drawing state and the pointer's box,
 * and puts them back after the wait, so that the screen below can go on as it was.
 */
#include "screen/notice.h"

#include <algorithm>
#include <vector>

#include "platform/devices/mouse.h"
#include "platform/display/display.h"
#include "platform/host/system.h"
#include "platform/program/clock.h"
#include "platform/program/console.h"
#include "platform/program/reads.h"
#include "platform/video/graphics.h"
#include "screen/input.h"
#include "screen/prompts.h"

namespace {

constexpr int lineHeight = 10;
constexpr int maxLines = 15;  // with the prompt, the frame stays on the screen
// The text screen's wait rests between its reads, as the support notice's does.
constexpr int textScreenRestMs = 20;

// The words in capitals, but a path (a word with a slash) as it is: its case names the file.
std::string capitals(std::string text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    // The search runs on past the word: a slash at or after end belongs to a later word, and npos,
    // when there is none, passes the test too.
    if (text.find('/', at) >= end) {
      for (std::size_t k = at; k < end; ++k) {
        if (text[k] >= 'a' && text[k] <= 'z') text[k] = char(text[k] - 'a' + 'A');
      }
    }
    at = end + 1;
  }
  return text;
}

// Framed as the table's notices are, the prompt on its last line.
void drawNotice(const std::vector<std::string>& lines, const ScreenRect& frame) {
  setfillstyle(1, 0);
  bar(frame.x1, frame.y1, frame.x2, frame.y2);
  setcolor(frameColour);
  rectangle(frame.x1, frame.y1, frame.x2, frame.y2);
  rectangle(frame.x1 + 2, frame.y1 + 1, frame.x2 - 2, frame.y2 - 1);
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(15);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    outtextxy(frame.x1 + 8, frame.y1 + 4 + lineHeight * int(i), lines[i]);
  }
  setcolor(frameColour);
  const std::string prompt = pressAnyText(" TO CONTINUE.");
  outtextxy(160 - textwidth(prompt) / 2, frame.y2 - lineHeight - 2, prompt);
}

void showOverTheScreen(const std::vector<std::string>& lines) {
  const ScreenRect frame = noticeFrame(lines.size());
  const DrawingState drawing = drawingState();
  // Noted before the pointer is hidden and shown here, so that one hidden beforehand stays hidden
  // afterwards.
  const bool pointerShown = pointerVisible;
  const PointerBox box = HitBox;
  std::vector<unsigned char> under(imagesize(frame.x1, frame.y1, frame.x2, frame.y2));
  // The pointer goes first, or its image would be saved with the background and drawn back with
  // it.
  hidePointer();
  setviewport(0, 0, getmaxx(), getmaxy(), true);
  getimage(frame.x1, frame.y1, frame.x2, frame.y2, under.data());
  drawNotice(lines, frame);
  showPointer();
  waitForAnyInput();
  hidePointer();
  putimage(frame.x1, frame.y1, under.data(), 0);  // copied back
  // Only after putimage, whose coordinates count from the full-screen viewport set above.
  restoreDrawingState(drawing);
  if (pointerShown) showPointer();
  HitBox = box;
  lastKey = noKey;
}

void showOnTheTextScreen(const std::vector<std::string>& lines) {
  consoleWriteLine();
  for (const std::string& line : lines) consoleWriteLine(" " + line);
  consoleWriteLine();
  consoleWrite(" " + pressAnyText(" TO CONTINUE."));
  // The rest is the loop's step, so the first read comes at once and an answer ends the loop
  // without a further delay.
  for (int x = 0, y = 0;; delay(textScreenRestMs)) {
    readPointer(x, y);
    if (buttonState != 0 || keypressed()) break;
  }
  HitBox = wholePointerArea;
  waitForRelease();
  while (keypressed()) readkey();
  consoleWriteLine();
}

}  // namespace

std::vector<std::string> noticeLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  const std::string words = capitals(text);
  for (std::size_t at = 0; at < words.size();) {
    const std::size_t end = std::min(words.find(' ', at), words.size());
    std::string word = words.substr(at, end - at);
    at = end + 1;
    while (!word.empty()) {
      // A word that does not fit starts a new line. One longer than 44 begins on an empty line and
      // is cut: 50 characters give 44, then 6.
      if (!line.empty() && line.size() + 1 + word.size() > noticeLineChars) {
        lines.push_back(line);
        line.clear();
      }
      if (!line.empty()) line += ' ';
      const std::size_t fits = noticeLineChars - line.size();
      line += word.substr(0, fits);
      word.erase(0, fits);
    }
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > std::size_t(maxLines)) lines.resize(maxLines);
  return lines;
}

ScreenRect noticeFrame(std::size_t lines) {
  // Two rows more than the text, for a gap and the prompt: 15 lines give a height of 176, from 12
  // to 187.
  const int height = lineHeight * (int(lines) + 2) + 6;
  const int top = 100 - height / 2;
  return {20, top, 299, top + height - 1};
}

void showNotice(const std::string& text) {
  if (programEnding()) return;
  const std::vector<std::string> lines = noticeLines(text);
  if (!graphicsOpen()) {
    showOnTheTextScreen(lines);
    return;
  }
  if (headlessVideo()) {
    for (const std::string& line : lines) consoleWriteLine(line);
  }
  showOverTheScreen(lines);
}
