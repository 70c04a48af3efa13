/*
 * Paints the question, both answer boxes and their labels in one pass and returns without waiting;
 * the caller polls for the answer.
 */
#include "play/yes_no_dialog.h"

#include "platform/video/graphics.h"

void drawYesNoDialog(const char* question, const ChoiceRow& yes, const ChoiceRow& no) {
  setcolor(highlightColour);
  rectangle(95, 67, 195, 104);
  restoreRow(yes);
  restoreRow(no);
  setcolor(15);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(105, 71, question);
  settextstyle(SMALL_FONT, 0, 5);
  const ChoiceRow rows[] = {yes, no};
  drawRowTexts(rows);
  setcolor(highlightColour);
  drawHotLetters(rows);
  setfillstyle(1, 0);
  bar(0, 181, 250, 194);
}
