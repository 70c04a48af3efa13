/*
 * Drives the options menu with scripts of key presses and mouse actions, then compares the
 * settings, the options line, the saved file and the pixels left on the screen with what is
 * expected. A test calls freshStart to get known settings, may change some of them, and hands a
 * script to runMenu. A script that chooses MAIN MENU ends the run with true; one that stops
 * earlier gives false and leaves the open menu in the framebuffer to be examined. freshMenu draws
 * the menu anew from the current settings, as the reference for pictures that were updated in
 * place. The settings are globals shared with the menu, so they have to be set before a run and
 * read after it.
 */
#include "settings/options_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/script.h"
#include "settings/options_file.h"
#include "settings/settings.h"
#include "support/game_fixture.h"
#include "support/screen_check.h"
#include "support/temp_dir.h"
#include "table/layout.h"
#include "table/score_panel.h"

namespace {

// Pointer places inside each entry's open range: pointer x, screen row.
constexpr const char* mainMenuAt = "300 50";
// Pointer x counts two for one screen column, while y is already a screen row: 377 is column 188,
// and 188,73 lies inside the second box, 135 to 242 by 63 to 83.
constexpr const char* nameAt = "377 73";
// Column 132, row 119, inside the fifth box; the tests of the limit use boxes[4] for the same
// entry.
constexpr const char* scoreLimitAt = "265 119";

// Both corners belong to the frame, so the inside of a box runs from x1 + 1 to x2 - 1 and from y1
// + 1 to y2 - 1.
struct Frame {
  int x1, y1, x2, y2;
};
// The twelve boxes in the order of the menu.
constexpr Frame boxes[] = {
    {75, 41, 242, 59},    {135, 63, 242, 83},   {115, 87, 150, 105},  {280, 87, 315, 105},
    {115, 110, 150, 128}, {115, 132, 150, 150}, {280, 110, 315, 128}, {280, 132, 315, 150},
    {115, 155, 150, 173}, {280, 155, 315, 173}, {105, 178, 150, 196}, {175, 178, 315, 196},
};

// The colour is a parameter because the name box is outlined in the highlight colour while its
// editor is open, and in frameColour otherwise.
bool frameIntact(const std::vector<uint8_t>& picture, const Frame& f, int colour) {
  return outlineInColour(picture, f.x1, f.y1, f.x2, f.y2, colour);
}

// Compares the whole object byte by byte, so two shapes are equal only when nothing in them
// differs.
bool samePointerShape(const PointerShape& a, const PointerShape& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The menu on a save directory of its own, from the settings of a player ANNA with
// the default rules and a limit of 100.
class OptionsMenu : public GameTest {
 protected:
  // Lives as long as the test object, not just until the next freshStart, which merely points
  // savePath at it again. A file saved by one step of a test is therefore still there in the next.
  TempDir dir;

  // The base class resets first, so that the values set here are the ones that stand. Tests with a
  // table of cases call this before each case, so no case starts from the settings the last one
  // left.
  void freshStart() override {
    GameTest::freshStart();
    savePath = dir.dosPath();
    playerName = "ANNA";
    scoreLimit = 100;
  }

  // Runs the menu on the script; true when it returned by itself.
  static bool runMenu(const std::string& script) {
    // The result tells whether the script reached MAIN MENU. Tests that look at the picture of the
    // open menu must expect false here, since leaving clears the screen.
    return runUnderScript(screenScript(script), [] { runOptionsMenu(); });
  }

  // The menu as it is drawn afresh with the settings as they are now.
  static std::vector<uint8_t> freshMenu() {
    // With an empty script the menu is drawn and nothing is chosen, so false is the normal result.
    // The run draws over the framebuffer: a picture to be compared with this one has to be copied
    // beforehand.
    EXPECT_FALSE(runMenu(""));
    return framebuffer();
  }

  static void startWithoutMouse() {
    // The variable must be set before the mouse module starts, and it is removed straight after,
    // because the environment belongs to the whole process and would otherwise reach later starts
    // too.
    setenv("CARDOMAT_MOUSE", "0", 1);
    startMouseModule();
    unsetenv("CARDOMAT_MOUSE");
  }
};

// Each script starts from "ANNA    100TFFFT155", and the line afterwards shows both the intended
// change and that nothing else moved. For instance "key g" turns the first of the two last digits
// from 5 to 0, giving 105 at the end, and a second G brings the 5 back.
TEST_F(OptionsMenu, EveryEntryChangesItsSettingByKeyOrPress) {
  struct Case {
    const char* script;
    const char* line;  // the options line afterwards
  };
  const Case cases[] = {
      {"key g", "ANNA    100TFFFT105"},
      {"click 265 96", "ANNA    100TFFFT105"},
      {"key g\nkey g", "ANNA    100TFFFT155"},
      {"key u", "ANNA    100TFFFT150"},
      {"click 595 96 right", "ANNA    100TFFFT150"},
      {"key u\nkey U", "ANNA    100TFFFT155"},
      {"key o", "ANNA    100TFTFT155"},
      {"click 265 141", "ANNA    100TFTFT155"},
      {"key b", "ANNA    100TTFFT155"},
      {"click 595 119", "ANNA    100TTFFT155"},
      {"key e", "ANNA    100TFFTT155"},
      {"click 595 141", "ANNA    100TFFTT155"},
      {"key k", "ANNA    100TFFFF155"},
      {"click 265 164", "ANNA    100TFFFF155"},
      {"key k\nkey k", "ANNA    100TFFFT155"},
      {"key p", "ANNA    100TFFFT255"},
      {"click 595 164", "ANNA    100TFFFT255"},
      {"key r", "ANNA    100FFFFT155"},
      {"click 255 181", "ANNA    100FFFFT155"},
      {"key r\nkey R", "ANNA    100TFFFT155"},
      {"key +", "ANNA    150TFFFT155"},
      {"click 265 119 right", "ANNA    050TFFFT155"},
      {"key x\nkey 1\next f1", "ANNA    100TFFFT155"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    freshStart();
    // The added M leaves the menu, so that the run ends with true whatever entry the case has
    // used.
    EXPECT_TRUE(runMenu(std::string(c.script) + "\nkey m"));
    EXPECT_EQ(optionsLine(), c.line);
  }
}

// A changed value is redrawn inside its box without drawing the whole menu again. Any pixel left
// over from the old value would make the picture differ from a fresh one.
TEST_F(OptionsMenu, ChangedValueIsDrawnAsAFreshMenuDrawsIt) {
  const char* scripts[] = {"key g", "key u", "key +\nkey +", "key -",
                           "key o", "key b", "key e",        "key k",
                           "key p", "key r", "key r\nkey r", "key k\nkey k"};
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    freshStart();
    EXPECT_FALSE(runMenu(script));
    // Copied before freshMenu runs, since that draws into the same framebuffer.
    const std::vector<uint8_t> changed = framebuffer();
    EXPECT_EQ(changed, freshMenu());
  }
}

// A step that would pass an end goes to the other end instead of being cut off, and both 0 and 500
// are themselves valid limits: 450 goes up to 500, and only the next step gives 0. The limit need
// not be a multiple of 50.
TEST_F(OptionsMenu, ScoreLimitStepsByFiftyAndWrapsAtZeroAndFiveHundred) {
  struct Case {
    int start;
    std::string script;
    int limit;
  };
  // Nine steps from 38 give 38 + 450 = 488, the last value below the top. A tenth would make 538,
  // so it wraps to 0.
  std::string nineUp;
  for (int i = 0; i < 9; ++i) nineUp += "key +\n";
  const Case cases[] = {
      {500, "click 265 119", 0},
      {0, "click 265 119 right", 500},
      {50, "key -", 0},
      {0, "key -", 500},
      {450, "key =", 500},
      {38, "key +", 88},
      {38, nineUp, 488},
      {38, nineUp + "key =", 0},
      {100, "click 265 119 middle", 100},
      {100, "click 265 119 both", 100},
      {100, "move 265 119\ndown\nmove 265 140\nup", 100},  // left the box before the release
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    freshStart();
    scoreLimit = c.start;
    EXPECT_FALSE(runMenu(c.script));
    EXPECT_EQ(scoreLimit, c.limit);
    const std::vector<uint8_t> picture = framebuffer();
    EXPECT_TRUE(frameIntact(picture, boxes[4], frameColour)) << "the box is restored";
    // The area is the inside of the box, one pixel in from its frame. Comparing it with the number
    // drawn alone shows that no digit of the earlier limit remains.
    EXPECT_EQ(region(picture, 116, 111, 149, 127),
              textAlone(116, 111, 149, 127, SMALL_FONT, 6, highlightColour, 118, 111,
                        formatNumber(c.limit, 1)));
  }
}

// The entries that change something react to the left or right button alone; leaving the menu is
// the one choice that accepts these buttons as well.
TEST_F(OptionsMenu, MiddleOrBothButtonsChooseOnlyMainMenu) {
  const char* places[] = {nameAt,    "265 96",  "595 96",  scoreLimitAt, "265 141", "595 119",
                          "595 141", "265 164", "595 164", "255 181",    "500 181"};
  for (const char* button : {"middle", "both"}) {
    for (const char* place : places) {
      SCOPED_TRACE(std::string(button) + " at " + place);
      freshStart();
      const std::string line = optionsLine();
      // Press and release happen at the same place, so the click is complete and only the button
      // can be the reason for ignoring it. Had the name editor opened, ANNA would be gone; had
      // SAVE OPTIONS reacted, the file would exist.
      EXPECT_FALSE(runMenu("move " + std::string(place) + "\ndown " + button + "\nmove " + place +
                           "\nup\nmove 10 10"));
      EXPECT_EQ(optionsLine(), line);
      EXPECT_EQ(playerName, "ANNA");
      EXPECT_FALSE(dir.exists("CARDOMAT.CFG"));
    }
    freshStart();
    EXPECT_TRUE(runMenu("click " + std::string(mainMenuAt) + " " + button));
  }
}

// The frame itself does not count as part of the entry. The first box starts at column 75, so
// pointer x 150 misses and 151 hits. A press counts only if the button is released inside the box:
// row 60 is just below the bottom edge at 59, so that release cancels it.
TEST_F(OptionsMenu, MainMenuLeavesByKeyOrAnyButtonWithTheScreenCleared) {
  struct Case {
    std::string script;
    bool leaves;
  };
  const Case cases[] = {
      {"key enter", true},
      {"key m", true},
      {"key M", true},
      {"click 300 50", true},
      {"click 300 50 right", true},
      {"click 300 50 middle", true},
      {"click 151 42", true},
      {"click 150 50", false},                                  // on the edge of the open range
      {"click 300 41", false},                                  // 72 x yScale is 41.04
      {"move 300 50\ndown\nmove 300 60\nup\nmove 0 0", false},  // left the box: cancelled
      {"ext f1\nkey space", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    freshStart();
    EXPECT_EQ(runMenu(c.script), c.leaves);
    const std::vector<uint8_t> picture = framebuffer();
    if (c.leaves) {
      EXPECT_EQ(colourCount(picture, 0, 0, 319, 199, 0), 320 * 200) << "cleared";
      EXPECT_TRUE(pointerVisible);
    } else {
      // After a miss or a cancelled press the box must be back in its normal colour, not left
      // highlighted.
      EXPECT_TRUE(frameIntact(picture, boxes[0], frameColour));
    }
  }
}

// The editor starts from an empty name, and a result that is empty or only spaces becomes PLAYER.
// A space before other characters is kept, and characters that are not allowed are dropped without
// ending the editor, so "a#b@c_d;e" gives "abcde".
TEST_F(OptionsMenu, NameEditorTakesUpToEightAllowedCharactersAsTyped) {
  struct Case {
    std::string typed;  // script steps after the press on NAME
    std::string name;
  };
  const Case cases[] = {
      {"text abcdefghij\nkey enter", "abcdefgh"},  // the ninth character is refused
      {"text Quix\nkey enter", "Quix"},
      {"text WWWWWWWW\nkey enter", "WWWWWWWW"},
      {"key enter", "PLAYER"},  // the old name is gone
      {"key space\nkey space\nkey space\nkey enter", "PLAYER"},
      {"key space\ntext a\nkey enter", " a"},
      {"text ab\nkey backspace\ntext c\nkey enter", "ac"},
      {"text abcdefgh\nkey backspace\ntext Z\nkey enter", "abcdefgZ"},
      {"key backspace\ntext a\nkey enter", "a"},
      {"text a#b@c_d;e\nkey enter", "abcde"},
      {"text !\"\nkey ,\ntext -./09\nkey enter", "!\",-./09"},
      {"text :?;>+\nkey enter", ":?"},  // just past ":" and "?", and just below ","
      {"ext left\next f1\ntext a\next 13\nkey enter", "a"},  // both codes of an extended key
      {"key 200\nkey esc\nkey tab\ntext x\nkey enter", "x"},
      {"text ab\nclick 20 20", "ab"},  // a click anywhere ends it
      {"text ab\nclick 20 20 right", "ab"},
      {"text ab\nclick 20 20 middle", "ab"},
      {"key space\nclick 377 73", "PLAYER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    freshStart();
    // The final M also proves that the editor has closed: in an open editor it would be typed into
    // the name, and the menu would not return.
    EXPECT_TRUE(runMenu("click " + std::string(nameAt) + "\n" + c.typed + "\nmove 0 0\nkey m"));
    EXPECT_EQ(playerName, c.name);
    // The name fills the first eight characters of the line, padded with spaces, so the other
    // settings start at index 8 however short the name is.
    EXPECT_EQ(optionsLine().substr(8), "100TFFFT155") << "nothing else changes";
  }
}

// While the editor is open, playerName itself holds the typed text with the cursor mark behind it.
// A full name of eight characters is then nine long, and those nine widest letters must still fit
// in the box. The mark is gone once Enter ends the editor.
TEST_F(OptionsMenu, NameEditorIsReachedByKeyAndDrawsTheNameInItsField) {
  EXPECT_FALSE(runMenu("key n\nmove 0 0\ntext WWWWWWWW"));
  EXPECT_EQ(playerName, "WWWWWWWW_");
  std::vector<uint8_t> picture = framebuffer();
  EXPECT_EQ(region(picture, 136, 64, 241, 82),
            textAlone(136, 64, 241, 82, SMALL_FONT, 6, highlightColour, 142, 65, "WWWWWWWW_"));
  EXPECT_TRUE(frameIntact(picture, boxes[1], highlightColour)) << "flashed while editing";

  freshStart();
  EXPECT_TRUE(runMenu("key n\nmove 0 0\ntext Zed\nkey enter\nkey m"));
  EXPECT_EQ(playerName, "Zed");
  freshStart();
  EXPECT_FALSE(runMenu("key n\nmove 0 0\ntext Zed\nkey enter"));
  // freshMenu draws whatever playerName holds, so it has to be Zed for the two pictures to agree.
  playerName = "Zed";
  picture = framebuffer();
  EXPECT_EQ(picture, freshMenu());
}

// G and N are ignored, the click opens the editor, and there the text and Enter are taken. M and
// Enter are ignored again afterwards, so the menu is left by mouse. If N had opened the editor,
// the click would have closed it with an empty name and the result would be PLAYER.
TEST_F(OptionsMenu, NameEditorTakesKeysUnderNoKeyboard) {
  noKeyboard = true;
  EXPECT_TRUE(runMenu("key g\nkey n\nmove 0 0\nclick " + std::string(nameAt) +
                      "\ntext Zed\nkey enter\nkey m\nkey enter\nmove 10 10\nclick " + mainMenuAt));
  EXPECT_EQ(playerName, "Zed");
  EXPECT_EQ(ginBonus, 25) << "keys outside the editor are ignored";
}

// The numbers run from 1 to 7 and then back to 1. 0 is never reached by cycling, but from 0 the
// next is 1.
TEST_F(OptionsMenu, PointerCyclesTheShapeAtOnceWithAMouse) {
  struct Case {
    int start, next;
  };
  for (const Case& c : {Case{1, 2}, Case{6, 7}, Case{7, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.start);
    freshStart();
    pointerShape = c.start;
    // The driver is given the starting shape as well, so that it agrees with pointerShape before
    // the key is pressed.
    selectPointerShape(c.start);
    EXPECT_FALSE(runMenu("key p"));
    EXPECT_EQ(pointerShape, c.next);
    EXPECT_EQ(storedPointerShape, 0);
    EXPECT_TRUE(samePointerShape(mouseDriver.shape, pointerShapes[c.next]));
    EXPECT_EQ(region(framebuffer(), 281, 156, 314, 172),
              textAlone(281, 156, 314, 172, SMALL_FONT, 6, highlightColour, 280, 156,
                        formatNumber(c.next, 1)));
  }
}

// The number kept aside is the one that cycles as long as it is not 0, and pointerShape stays as
// it is. When it is 0, pointerShape cycles instead: 0 and 1 become 0 and 2. The driver's shape
// must not change in either case.
TEST_F(OptionsMenu, PointerCyclesTheStoredNumberWithoutAMouse) {
  struct Case {
    int stored, pointer;  // before
    int nextStored, nextPointer;
  };
  const Case cases[] = {{3, 0, 4, 0}, {7, 0, 1, 0}, {0, 0, 0, 1}, {0, 1, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    freshStart();
    startWithoutMouse();
    // Copied after the mouse module has started, so the later comparison sees only what the menu
    // did.
    const PointerShape driverShape = mouseDriver.shape;
    storedPointerShape = c.stored;
    pointerShape = c.pointer;
    EXPECT_FALSE(runMenu("key p"));
    EXPECT_EQ(storedPointerShape, c.nextStored);
    EXPECT_EQ(pointerShape, c.nextPointer);
    EXPECT_TRUE(samePointerShape(mouseDriver.shape, driverShape));
    // The box shows the number kept aside if there is one, otherwise pointerShape: 3 and 0 before
    // the key show 4, while 0 and 1 show 2.
    const int shown = c.nextStored != 0 ? c.nextStored : c.nextPointer;
    EXPECT_EQ(region(framebuffer(), 281, 156, 314, 172),
              textAlone(281, 156, 314, 172, SMALL_FONT, 6, highlightColour, 280, 156,
                        formatNumber(shown, 1)));
  }
}

TEST_F(OptionsMenu, SaveOptionsWritesTheNineteenCharacterLine) {
  // B and O turn the second and third flags to T, minus takes the limit from 100 to 050, and G
  // turns the gin digit to 0. The click at column 250, row 181 falls in the last box and saves,
  // which gives "Quix    050TTTFT105".
  EXPECT_TRUE(
      runMenu("key b\nclick " + std::string(nameAt) +
              "\ntext Quix\nkey enter\nmove 0 0\nkey -\nkey o\nkey g\nclick 500 181\nkey m"));
  EXPECT_EQ(dir.read("CARDOMAT.CFG"), "Quix    050TTTFT105\r\n");

  freshStart();
  bigCards = true;
  EXPECT_TRUE(runMenu("key s\nkey b\nkey m"));
  EXPECT_EQ(dir.read("CARDOMAT.CFG"), "ANNA    100TTFFT155\r\n") << "saved before the change";
  EXPECT_FALSE(bigCards) << "the change stays in memory";

  freshStart();
  startWithoutMouse();
  pointerShape = 0;
  storedPointerShape = 3;
  // Without a mouse pointerShape is 0, yet the file must get the 3 kept aside, or saving would
  // lose the player's choice.
  EXPECT_TRUE(runMenu("key s\nkey m"));
  EXPECT_EQ(dir.read("CARDOMAT.CFG"), "ANNA    100TFFFT355\r\n");
}

// Saving is tried by key and by click; the menu stays usable after both and still leaves on M.
TEST_F(OptionsMenu, SaveOptionsUnderNoDiskWritesNothing) {
  noDisk = true;
  EXPECT_TRUE(runMenu("key s\nclick 500 181\nkey m"));
  EXPECT_FALSE(dir.exists("CARDOMAT.CFG"));
}

// Three pictures cover the extremes: the widest name and limit with the flags on, the same with
// the flags off, and the open name editor with its cursor mark.
TEST_F(OptionsMenu, LabelsAndValuesStayInsideTheirBoxes) {
  playerName = "WWWWWWWW";
  scoreLimit = 500;
  oklahoma = bigCards = easyGame = knocking = true;
  pointerShape = 7;
  std::vector<std::vector<uint8_t>> pictures = {freshMenu()};
  writeSnapshot(screenSnapshotPath(dir, "options.png"));
  oklahoma = bigCards = easyGame = knocking = sortByRank = false;
  pictures.push_back(freshMenu());
  EXPECT_FALSE(runMenu("click " + std::string(nameAt) + "\ntext WWWWWWWW"));
  pictures.push_back(framebuffer());  // the name and the cursor mark
  writeSnapshot(screenSnapshotPath(dir, "options_name.png"));

  for (const std::vector<uint8_t>& picture : pictures) {
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
      const Frame& f = boxes[i];
      // The address tells which picture is being checked. Only in the third, taken with the editor
      // open, is the name box outlined in the highlight colour.
      const int frame = &picture == &pictures[2] && i == 1 ? highlightColour : frameColour;
      EXPECT_TRUE(frameIntact(picture, f, frame)) << "box " << i << " untouched";
      const bool labelInside = i == 0 || i == 11;
      // The screen has four colours, so white, 15, is found in the picture as its low two bits, 3.
      // Only the first and last boxes hold their label inside; in the others white would mean that
      // a label has run into the box.
      EXPECT_EQ(colourCount(picture, f.x1 + 1, f.y1 + 1, f.x2 - 1, f.y2 - 1, 15 & 3) > 0,
                labelInside)
          << "white inside box " << i;
      if (i != 0 && i != 11) {
        EXPECT_GT(colourCount(picture, f.x1 + 1, f.y1 + 1, f.x2 - 1, f.y2 - 1, highlightColour), 0)
            << "value in box " << i;
      }
    }
    // Below the heading, nothing is drawn in the highlight colour outside the boxes.
    int outside = 0;
    // Rows 1 to 33 hold the heading, which is drawn in the highlight colour itself, and rows 34 to
    // 37 the rule, so the search starts below them.
    for (int y = 38; y < screenHeight; ++y) {
      for (int x = 0; x < screenWidth; ++x) {
        bool inBox = false;
        // The frame lines count as inside, because the name box's own outline is in the highlight
        // colour while the editor is open.
        for (const Frame& f : boxes)
          inBox = inBox || (x >= f.x1 && x <= f.x2 && y >= f.y1 && y <= f.y2);
        outside += !inBox && picture[std::size_t(y * screenWidth + x)] == highlightColour;
      }
    }
    EXPECT_EQ(outside, 0);
  }
}

TEST_F(OptionsMenu, DrawsHeadingHotLettersAndTheSignBesideTheLimit) {
  const std::vector<uint8_t> picture = freshMenu();
  // Columns 45 to 269 are 225 wide and the rule is 4 rows high, so all 900 pixels must be white.
  EXPECT_EQ(colourCount(picture, 45, 34, 269, 37, 15 & 3), 225 * 4) << "the rule";
  EXPECT_GT(colourCount(picture, 45, 1, 269, 33, highlightColour), 300) << "the heading";
  // These three checks make up a plus with a minus below it: a bar of 8 by 2 pixels, an upright of
  // 2 by 8 crossing it, and a second bar under them, 16 pixels each.
  EXPECT_EQ(colourCount(picture, 105, 116, 112, 117, frameColour), 16);
  EXPECT_EQ(colourCount(picture, 108, 113, 109, 120, frameColour), 16);
  EXPECT_EQ(colourCount(picture, 105, 123, 112, 124, frameColour), 16);
  // Each hot letter is its label's first letter (the "R" of SORT) in the frame colour,
  // and the rest of the label stays white.
  struct Hot {
    // The top left corner of the letter's cell.
    int x, y;
  };
  const Hot hot[] = {{112, 42},  {75, 65},  {10, 86},   {175, 88}, {10, 133}, {175, 111},
                     {175, 133}, {10, 156}, {175, 156}, {30, 179}, {186, 179}};
  for (const Hot& h : hot) {
    EXPECT_GT(colourCount(picture, h.x, h.y, h.x + 9, h.y + 16, frameColour), 10)
        << h.x << "," << h.y;
    EXPECT_EQ(colourCount(picture, h.x, h.y + 1, h.x + 8, h.y + 16, 15 & 3), 0)
        << h.x << "," << h.y;
  }
  EXPECT_EQ(colourCount(picture, 10, 111, 19, 127, frameColour), 0) << "SCORELIMIT has none";
  EXPECT_GT(colourCount(picture, 10, 111, 19, 127, 15 & 3), 10);
}

}  // namespace

namespace {

// The leftmost column lit in the highlight colour within the EASY GAME value's area.
int firstValueColumn(const std::vector<uint8_t>& picture) {
  // Scans the inside of the box from the left, so the result is where the value's text begins.
  for (int x = 281; x <= 314; ++x) {
    if (colourCount(picture, x, 133, x, 149, highlightColour) > 0) return x;
  }
  // No column can have this number, so it stands for an empty box.
  return -1;
}

}  // namespace

// The entry steps through two flags that are never on together: both off, easy, PRO, then both off
// again. The pictures are kept in the order of the cases, so values[0] shows YES, values[1] PRO
// and values[2] NO.
TEST_F(OptionsMenu, EasyGameCyclesNoYesProWithProWhereYesStands) {
  struct Case {
    const char* script;
    bool easy, pro;
  };
  const Case cases[] = {
      {"key e", true, false},
      {"key e\nkey e", false, true},
      {"key e\nkey e\nkey e", false, false},
      {"click 595 141\nclick 595 141", false, true},
  };
  std::vector<std::vector<uint8_t>> values;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    freshStart();
    EXPECT_FALSE(runMenu(c.script));
    EXPECT_EQ(easyGame, c.easy);
    EXPECT_EQ(proGame, c.pro);
    const std::vector<uint8_t> changed = framebuffer();
    EXPECT_EQ(changed, freshMenu());
    values.push_back(changed);
  }
  EXPECT_EQ(firstValueColumn(values[1]), firstValueColumn(values[0]));  // PRO where YES stands
  EXPECT_NE(firstValueColumn(values[2]), firstValueColumn(values[0]));  // NO further right
  // Without this, the comparison of the columns would also hold if YES had simply stayed on the
  // screen.
  EXPECT_NE(values[1], values[0]);
}
