/*
 * Turns numbers into fixed-width text and draws the score panel and the stock counter with it.
 * Both drawing functions set text style and colours themselves before they write.
 */
#include "table/score_panel.h"

#include "platform/video/graphics.h"
#include "table/layout.h"

namespace {

std::string digit(int value) { return std::string(1, static_cast<char>('0' + value)); }

}  // namespace

std::string formatNumber(int value, int mode) {
  const std::string plain = std::to_string(value);
  if (mode != 1) return plain;
  if (value >= 1000) {
    // 12345 gives 2345: the remainder by 10000 removes the fifth digit.
    return digit(value % 10000 / 1000) + digit(value % 1000 / 100) + digit(value % 100 / 10) +
           digit(value % 10);
  }
  // Callers pass no negative values here; one that comes anyway is padded like the others.
  if (plain.size() >= 3) return plain;
  // 42 has two digits and gets one space in front.
  return std::string(3 - plain.size(), ' ') + plain;
}

void drawScorePanel(const std::string& name, int playerScore, int computerScore, int handNumber,
                    int limit, int frame, int highlight) {
  settextstyle(SMALL_FONT, 0, 4);
  setcolor(highlight);
  rectangle(scorePanelOuter.x1, scorePanelOuter.y1, scorePanelOuter.x2, scorePanelOuter.y2);
  setcolor(frame);
  rectangle(scorePanelInner.x1, scorePanelInner.y1, scorePanelInner.x2, scorePanelInner.y2);
  setcolor(highlight);
  outtextxy(10, 72, name);
  outtextxy(10, 89, "COMPUTER");
  outtextxy(68, 72, formatNumber(playerScore, 1));
  outtextxy(68, 89, formatNumber(computerScore, 1));
  outtextxy(30, 55, "HAND " + formatNumber(handNumber, 0));
  outtextxy(15, 106, "PLAY TO " + formatNumber(limit, 0));
}

void drawStockCounter(int dealt) {
  settextstyle(SMALL_FONT, 0, 4);
  setfillstyle(1, 0);
  // At most 52 cards are left, so the first of the three places is blank; the bar only needs to
  // clear the digits after it.
  bar(292, 68, 306, 76);
  setcolor(dealt < 45 ? 15 : frameColour);
  outtextxy(288, 67, formatNumber(52 - dealt, 1));
}
