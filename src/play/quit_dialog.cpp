#include "play/quit_dialog.h"

#include "cards/cards.h"
#include "platform/video/graphics.h"
#include "play/yes_no_dialog.h"
#include "screen/choice_row.h"
#include "table/layout.h"

namespace {

enum QuitAnswer { quitYes, quitNo };

// A yes by key takes the QUIT button's HitBox below the message line; the YES box
// flashes either way.
// clang-format off
constexpr ChoiceRow quitRows[] = {
    {quitYes, {210, 149, 280, 174}, false, "YQ", {210,  85, 280,  99}, yesFrame, yesLabel, -1, 1},
    {quitYes, {549, 307, 640, 330}, false, "",   {549, 175, 640, 188}, yesFrame},
    {quitNo,  {300, 149, 370, 174}, false, "N",  {300,  85, 370,  99}, noFrame,  noLabel},
};
// clang-format on

int quitAnswer() {
  while (true) {
    pollInputOnce();
    const int taken = rowTakenInPoll(quitRows, pointerBelow(messageLineY));
    if (taken < 0) continue;
    const ChoiceRow& row = quitRows[taken];
    if (confirmRow(row)) return row.choice;
  }
}

}  // namespace

bool confirmQuit() {
  drawYesNoDialog(" REALLY QUIT ?", quitRows[0], quitRows[2]);
  if (quitAnswer() == quitYes) {
    returnToTitle = true;
    quitRequested = true;
    return true;
  }
  setfillstyle(1, 0);
  bar(95, 67, 195, 104);
  return false;
}
