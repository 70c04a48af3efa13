/*
 * Checks how pointer positions, keys and mouse buttons turn into choices on a screen. The first
 * tests compare the hit boxes pixel by pixel and the scaling from design rows to screen rows; the
 * next feed the key buffer and look at what a poll leaves in lastKey. The later ones run scripts
 * of moves, presses and keys through PileScreen, a one-choice screen that loops until the script
 * runs out, and then check its counts and the colour of the choice's frame. State passes through
 * globals such as pointerX, lastKey, buttonState and pressCancelled, so a test sets those it
 * depends on before the call it checks.
 */
#include "screen/input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/program/reads.h"
#include "platform/source/script.h"
#include "platform/video/graphics.h"
#include "screen/choice_row.h"
#include "settings/settings.h"
#include "support/game_fixture.h"
#include "support/script_run.h"

namespace {

class Input : public GameTest {
 protected:
  static void startMouse(bool present) { startMouseModule(present); }
};

// Colour 15 draws as palette index 3.
constexpr int whitePixel = 15 & 3;

// The pile of the table: its design box, and its two frames as the pick phase flashes them.
constexpr DesignBox pileBox = {480, 110, 539, 186};
// In each frame the last two numbers are the colour while the button is held and the colour put
// back afterwards: the outer frame goes from highlightColour to 15, the inner one from 0 to 15.
constexpr ChoiceFrame pileFrame = {
    {{240, 63, 268, 105, highlightColour, 15}, {241, 64, 267, 104, 0, 15}}, 2};
// The second rectangle already has its y in screen rows: 110 and 186 scaled by 0.57 give 62.7 and
// 106.02, hence 63 and 106. The x values stay in design units.
constexpr ChoiceRow pileRow = {0, pileBox, false, "P", {480, 63, 539, 106}, pileFrame};

// A screen with one choice, the pile (key P), polled until the script ends.
struct PileScreen {
  int actions = 0;  // choices that went through
  int cancels = 0;  // presses that left the box
  // Stays -1 until the script ends, so it can't be mistaken for a colour before then.
  int frameAtEnd = -1;

  // The loop has no exit of its own: ScriptEnded, thrown when the steps run out, ends it, whether
  // that happens in a poll here or inside confirmRow. Each pass refreshes the pointer and the key
  // first, because chosenRow decides from those.
  void run() {
    try {
      for (;;) {
        showPointer();
        readPointerPosition(pointerX, pointerY);
        pollKeyboard();
        bool byKey = false;
        const auto pressed = [](const ChoiceRow& row) { return buttonPressed() && pointerOn(row); };
        if (chosenRow({&pileRow, 1}, pressed, byKey) == 0) {
          if (confirmRow(pileRow)) {
            ++actions;
          } else {
            ++cancels;
          }
        }
      }
    } catch (const ScriptEnded&) {
      // Still highlighted when the script ended during the wait for the release.
      frameAtEnd = screenPixel(240, 63);
    }
  }
};

TEST_F(Input, DesignBoxAcceptsTheWorkedExampleRange) {
  // x strictly between 480 and 539; y strictly between 110 and 186 times yScale (62.7, 106.02).
  std::string acceptedX, acceptedY;
  // The scan starts and stops about ten pixels beyond the box, so an edge that is off by one shows
  // up in the joined string, as would a gap inside. Row 80 lies well within 63..106, so x alone
  // decides.
  for (int x = 470; x <= 550; ++x) {
    pointerX = uint16_t(x);
    pointerY = 80;
    if (pointerInside(pileBox)) acceptedX += std::to_string(x) + " ";
  }
  for (int y = 55; y <= 115; ++y) {
    pointerX = 500;
    pointerY = uint16_t(y);
    if (pointerInside(pileBox)) acceptedY += std::to_string(y) + " ";
  }
  std::string expectedX, expectedY;
  for (int x = 481; x <= 538; ++x) expectedX += std::to_string(x) + " ";
  for (int y = 63; y <= 106; ++y) expectedY += std::to_string(y) + " ";
  EXPECT_EQ(acceptedX, expectedX);
  EXPECT_EQ(acceptedY, expectedY);

  // The stored box keeps x in design units but y in rounded screen rows: 62.7 becomes 63 and
  // 106.02 becomes 106.
  setHitBox(pileBox);
  EXPECT_EQ(HitBox.x1, 480);
  EXPECT_EQ(HitBox.x2, 539);
  EXPECT_EQ(HitBox.y1, 63);
  EXPECT_EQ(HitBox.y2, 106);
}

TEST_F(Input, DesignRowsRoundWithTheStoredScale) {
  // The stored factor is a little below 0.57: products ending in .5 round down.
  const int cases[][2] = {{150, 85},  {50, 28},   {250, 142}, {350, 199}, {220, 125}, {12, 7},
                          {212, 121}, {214, 122}, {91, 52},   {93, 53},   {110, 63},  {186, 106},
                          {117, 67},  {119, 68},  {133, 76},  {0, 0}};
  // For example 150 * 0.57 is 85.5 and must give 85, while 12 * 0.57 is 6.84 and gives 7. Columns
  // are halved, dropping the remainder: 481 gives 240.
  for (const auto& c : cases) EXPECT_EQ(screenY(c[0]), c[1]) << "design y " << c[0];
  EXPECT_EQ(screenX(576), 288);
  EXPECT_EQ(screenX(481), 240);
}

// These bounds are excluded and not scaled: with 210, 85, 280, 99 the corners 211,86 and 279,98
// are inside, and one pixel further out is not.
TEST_F(Input, WholeRowBoxesCompareRowsDirectly) {
  // The YES box of the match's end: pointer x 211..279, rows 86..98.
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {{211, 86, true},  {279, 98, true},  {210, 90, false},
                        {280, 90, false}, {250, 85, false}, {250, 99, false}};
  for (const Case& c : cases) {
    pointerX = uint16_t(c.x);
    pointerY = uint16_t(c.y);
    EXPECT_EQ(pointerInsideRows({210, 85, 280, 99}), c.inside) << c.x << "," << c.y;
  }
}

TEST_F(Input, PollKeepsTheLastKeyUpperCased) {
  struct Case {
    std::vector<int> keys;  // a negative entry is the extended key with that scan code
    int lastKey;
  };
  const Case cases[] = {
      {{}, noKey},
      {{'p'}, 'P'},
      {{'a', 'b', 'c'}, 'C'},  // only the last of several keys counts
      {{'z'}, 'Z'},
      {{'Q'}, 'Q'},
      {{'7'}, '7'},
      {{'{'}, '{'},  // only a..z change
      {{'`'}, '`'},
      {{13}, 13},
      {{-72}, 0},  // an arrow leaves 0
      {{'p', -75}, 0},
      {{-59, 'h'}, 'H'},
      {{200}, 200},
  };
  for (const Case& c : cases) {
    clearKeyBuffer();
    for (int key : c.keys) {
      if (key < 0) {
        pushExtendedKey(uint8_t(-key));
      } else {
        pushKey(uint8_t(key));
      }
    }
    // Set beforehand so that the check below proves the poll itself clears it.
    pressCancelled = true;
    pollKeyboard();
    EXPECT_EQ(lastKey, c.lastKey) << "keys: " << c.keys.size();
    EXPECT_FALSE(pressCancelled);
    EXPECT_FALSE(keypressed()) << "every waiting key is consumed";
  }
}

// The keys must still be taken out of the buffer, or they would turn up as input later; only their
// effect on lastKey is suppressed.
TEST_F(Input, NoKeyboardConsumesKeysAndSeesNone) {
  noKeyboard = true;
  for (int key : {int('p'), int('P'), 13}) pushKey(uint8_t(key));
  pushExtendedKey(72);
  pollKeyboard();
  EXPECT_EQ(lastKey, noKey);
  EXPECT_FALSE(keypressed());
}

TEST_F(Input, KeyChoicePassesThroughTheWaitAtOnce) {
  for (bool mouse : {true, false}) {
    startMouse(mouse);
    clearKeyBuffer();
    // On a cleared screen, white frame pixels after the call can only come from confirmRow's
    // drawing.
    cleardevice();
    pushKey('p');
    showPointer();
    readPointerPosition(pointerX, pointerY);
    pollKeyboard();
    ASSERT_EQ(lastKey, 'P');
    EXPECT_TRUE(confirmRow(pileRow)) << "mouse " << mouse;
    EXPECT_FALSE(pressCancelled);
    // A wait for the release clears lastKey, so a surviving 'P' shows that a choice by key skipped
    // it.
    EXPECT_EQ(lastKey, 'P') << "the wait did not run";
    EXPECT_EQ(screenPixel(240, 63), whitePixel) << "frame restored";
    EXPECT_EQ(screenPixel(241, 64), whitePixel);
    EXPECT_FALSE(pointerVisible);
  }
}

// With no button down, or no mouse at all, waitForRelease returns at once and touches neither the
// cancel flag nor the last key.
TEST_F(Input, WaitWithoutAButtonKeepsTheCancelFlag) {
  pressCancelled = true;
  lastKey = 'X';
  buttonState = 0;
  waitForRelease();
  EXPECT_TRUE(pressCancelled);
  EXPECT_EQ(lastKey, 'X');

  startMouse(false);
  buttonState = 1;  // no mouse: whatever the state says, there is nothing to wait for
  pressCancelled = false;
  waitForRelease();
  EXPECT_FALSE(pressCancelled);
  EXPECT_EQ(lastKey, 'X');
}

// A press must start strictly between the edges, but while held the box includes them: pressing at
// x 480 does nothing, yet dragging from 481 to 480 and on to 539,106 still counts. Columns 479 and
// 540 and rows 62 and 107 cancel. Coming back in with the button still down does not revive the
// choice. Left or right alone chooses; the middle button or both together do not.
TEST_F(Input, PressesOnThePile) {
  struct Case {
    const char* name;
    const char* script;
    int actions, cancels;
  };
  const Case cases[] = {
      {"press and release inside", "move 500 80\ndown\nmove 530 100\nup\n", 1, 0},
      {"right button", "move 500 80\ndown right\nup\n", 1, 0},
      {"middle button", "move 500 80\ndown middle\nup\n", 0, 0},
      {"both buttons", "move 500 80\ndown both\nup\n", 0, 0},
      {"press on the left edge", "move 480 80\ndown\nup\n", 0, 0},
      {"press on the right edge", "move 539 80\ndown\nup\n", 0, 0},
      {"press on the top row", "move 500 62\ndown\nup\n", 0, 0},
      {"press on the first row inside", "move 500 63\ndown\nup\n", 1, 0},
      {"moving onto the edges while held", "move 481 63\ndown\nmove 480 63\nmove 539 106\nup\n", 1,
       0},
      {"moving out and back while held", "move 500 80\ndown\nmove 479 80\nmove 500 80\nup\n", 0, 1},
      {"moving below the box while held", "move 500 80\ndown\nmove 500 107\nup\n", 0, 1},
      {"moving above the box while held", "move 500 80\ndown\nmove 500 62\nup\n", 0, 1},
      {"moving one past the right edge while held", "move 500 80\ndown\nmove 540 80\nup\n", 0, 1},
      {"key", "key p\nmove 10 10\n", 1, 0},
      {"arrow key", "ext up\nmove 10 10\n", 0, 0},
      {"lower-case key with the pointer elsewhere", "move 10 10\nkey p\nmove 20 20\n", 1, 0},
      {"upper-case key", "key P\nmove 10 10\n", 1, 0},
  };
  // buttonPressed polls once more before the key is tested, so key scripts end with a move.
  for (const Case& c : cases) {
    startMouse(true);
    clearKeyBuffer();
    cleardevice();
    startScript(scriptSteps(c.script));
    PileScreen screen;
    screen.run();
    EXPECT_EQ(screen.actions, c.actions) << c.name;
    EXPECT_EQ(screen.cancels, c.cancels) << c.name;
    EXPECT_NE(screen.frameAtEnd, highlightColour) << c.name << ": the script ended in the wait";
    // A case without a choice never draws the frame, so its pixels would still be those of the
    // cleared screen.
    if (screen.actions + screen.cancels > 0) {
      EXPECT_EQ(screenPixel(240, 63), whitePixel) << c.name << ": outer frame restored";
      EXPECT_EQ(screenPixel(241, 64), whitePixel) << c.name << ": inner frame restored";
    }
  }
}

// The script has no release, so a cancel counted here must come from the move to x 600 itself.
TEST_F(Input, LeavingTheBoxCancelsWhileTheButtonIsStillHeld) {
  startScript(scriptSteps("move 500 80\ndown\nmove 600 80\n"));
  PileScreen screen;
  screen.run();
  EXPECT_EQ(screen.cancels, 1);
  EXPECT_EQ(screen.actions, 0);
  EXPECT_EQ(mouseDriver.buttons, 1) << "the button was never released";
  EXPECT_EQ(screenPixel(240, 63), whitePixel);
  EXPECT_EQ(pointerX, 600);
}

// The script runs out with the button down inside the box, so ScriptEnded leaves confirmRow in the
// middle of its wait and the frame keeps its flashing colours.
TEST_F(Input, FrameFlashesWhileTheButtonIsHeld) {
  startScript(scriptSteps("move 500 80\ndown\nmove 510 90\n"));
  PileScreen screen;
  screen.run();
  EXPECT_EQ(screen.frameAtEnd, highlightColour);
  EXPECT_EQ(screenPixel(241, 64), 0) << "inner frame in colour 0";
  EXPECT_FALSE(pressCancelled);
  EXPECT_EQ(lastKey, noKey) << "the wait clears the key";
  EXPECT_TRUE(pointerVisible) << "the pointer is shown during the wait";
}

}  // namespace
