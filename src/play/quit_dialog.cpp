#include "play/quit_dialog.h"

#include "cards/cards.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "play/choice_rows.h"
#include "play/player_turn.h"
#include "table/layout.h"

namespace {

enum QuitAnswer { quitYes, quitNo };

// A yes by key takes the QUIT button's HitBox below the message line; the YES box
// flashes either way.
// clang-format off
const ChoiceRow quitRows[] = {
    {quitYes, {210, 280, 149, 174}, false, "YQ", {210, 280, 85, 99},  boxFrame(105, 85, 140, 99), -1, 1},
    {quitYes, {549, 640, 307, 330}, false, "",   {549, 640, 175, 188}, boxFrame(105, 85, 140, 99)},
    {quitNo,  {300, 370, 149, 174}, false, "N",  {300, 370, 85, 99},  boxFrame(150, 85, 185, 99)},
};
// clang-format on

int quitAnswer() {
  while (true) {
    pollInputOnce();
    bool byKey = false;
    const int matched = matchedRow(quitRows, 3, byKey);
    if (matched < 0) continue;
    const ChoiceRow& row = quitRows[takenRow(quitRows, matched, byKey, pointerInMessageLine())];
    if (confirmRow(row)) return row.choice;
  }
}

}  // namespace

void confirmQuit() {
  drawYesNoDialog(" REALLY QUIT ?");
  if (quitAnswer() == quitYes) {
    returnToTitle = true;
    quitRequested = true;
    return;
  }
  setfillstyle(1, 0);
  bar(95, 67, 195, 104);
  drawPickPrompt();
  showPointer();
}
