// The title screen of the real executable, driven by scripts: its picture, QUIT and the
// support notice.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/snapshot_image.h"
#include "support/temp_dir.h"
#include "support/terminal.h"

namespace {

constexpr int black = 0, cyan = 1, magenta = 2, white = 3;  // palette C1

// Both corners belong to the rectangle, so its width is x2 - x1 + 1.
struct Rect {
  int x1, y1, x2, y2;
};

// Looks at the border pixels only, so the content of the frame doesn't matter, but a single pixel
// of another colour on an edge fails it.
bool outlineIn(const SnapshotImage& image, const Rect& r, int colour) {
  for (int x = r.x1; x <= r.x2; ++x) {
    if (image.at(x, r.y1) != colour || image.at(x, r.y2) != colour) return false;
  }
  for (int y = r.y1; y <= r.y2; ++y) {
    if (image.at(r.x1, y) != colour || image.at(r.x2, y) != colour) return false;
  }
  return true;
}

struct MenuEntry {
  const char* label;
  Rect frame;          // the outer frame
  int labelX;          // where the label starts
  int hotLetterWidth;  // about the width of its first letter in Triplex size 1
};
// The order counts: a later test takes QUIT as menu[4]. The title test knows BEGIN GAME by its
// left edge at 79.
const MenuEntry menu[] = {
    {"BEGIN GAME", {79, 79, 241, 101}, 106, 12},   {"OPTIONS", {115, 105, 205, 125}, 124, 12},
    {"HIGH SCORES", {96, 130, 224, 150}, 102, 13}, {"STATISTICS", {108, 154, 212, 174}, 114, 10},
    {"QUIT", {132, 178, 188, 198}, 140, 12},
};

// The constructor runs the program to its end, so `run` is complete as soon as the object exists.
// Snapshots need a second TempDir owned by the caller, because their paths are part of the script
// text and must be known before `dir` is made.
struct TitleRun {
  TempDir dir;
  ProgramRun run;

  explicit TitleRun(const std::string& script, const std::string& words = "NODISK",
                    const std::string& environment = "") {
    dir.write("script", script);
    run = runProgramIn(
        dir.path(),
        "CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + dir.file("script") + " " + environment, words);
  }
};

TEST(TitleScreenRun, TheTitleShowsItsFramesBarsLabelsAndHotLetters) {
  TempDir names;
  // After q the support notice waits up to five seconds. The seven-second wait outlasts it, so the
  // program ends by itself with 0 before the script runs out.
  TitleRun title("snapshot " + names.file("title.png") + "\nkey q\nwait 7\n");
  ASSERT_EQ(title.run.status, 0) << title.run.output;
  const SnapshotImage image = readSnapshot(names.file("title.png"));
  ASSERT_TRUE(image.read);
  EXPECT_EQ(image.count(0, 0, 319, 199, 255), 0) << "only palette colours";

  // The white bars, and the title above the middle one in both its colours.
  for (const Rect& bar : {Rect{1, 1, 319, 5}, Rect{1, 44, 319, 47}, Rect{1, 72, 319, 75}}) {
    // The whole area must be white: the first bar is 319 by 5 pixels, so 1595 are expected. Column
    // 0 stays black beside each bar.
    EXPECT_EQ(image.count(bar.x1, bar.y1, bar.x2, bar.y2, white),
              (bar.x2 - bar.x1 + 1) * (bar.y2 - bar.y1 + 1));
    EXPECT_EQ(image.at(0, bar.y1), black);
  }
  EXPECT_GT(image.count(5, 6, 319, 43, cyan), 300);
  EXPECT_GT(image.count(5, 6, 319, 43, magenta), 300);
  EXPECT_EQ(image.count(0, 6, 319, 43, white), 0);
  // The credit line in both colours, the version, the ringed notice.
  EXPECT_GT(image.count(106, 54, 262, 71, cyan), 20);
  EXPECT_GT(image.count(106, 54, 262, 71, magenta), 20);
  EXPECT_GT(image.count(6, 55, 60, 71, magenta), 10);
  EXPECT_EQ(image.count(0, 48, 319, 71, white), 0);
  for (int x : {260, 270}) EXPECT_EQ(image.at(x, 61), magenta) << "ring at x " << x;

  // Below the bars, every drawn pixel belongs to a frame or lies inside one.
  int outside = 0;
  // Starts at row 76 because the last white bar ends at row 75. A stray pixel anywhere between or
  // beside the frames adds one to the count.
  for (int y = 76; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      bool inside = false;
      for (const MenuEntry& entry : menu) {
        const Rect& f = entry.frame;
        inside = inside || (x >= f.x1 && x <= f.x2 && y >= f.y1 && y <= f.y2);
      }
      outside += !inside && image.at(x, y) != black;
    }
  }
  EXPECT_EQ(outside, 0);
  // BEGIN GAME has a second frame one pixel inside its outer one.
  EXPECT_TRUE(outlineIn(image, {80, 80, 240, 100}, magenta));
  for (const MenuEntry& entry : menu) {
    const Rect& f = entry.frame;
    EXPECT_TRUE(outlineIn(image, f, magenta)) << entry.label;
    // The label inside the frame, touching it nowhere, white, its hot letter cyan.
    const Rect inner = {f.x1 + 1, f.y1 + 1, f.x2 - 1, f.y2 - 1};
    // The rim is the first row and column that must be free of frame pixels. For BEGIN GAME that
    // is 81, past the second frame at 80; for the others it lies one pixel inside the only frame.
    const Rect rim = entry.frame.x1 == 79 ? Rect{81, 81, 239, 99} : inner;
    EXPECT_GT(image.count(rim.x1, rim.y1, rim.x2, rim.y2, white), 60) << entry.label;
    for (int x = rim.x1; x <= rim.x2; ++x) {
      EXPECT_EQ(image.at(x, rim.y1), black) << entry.label << " touches its frame";
      EXPECT_EQ(image.at(x, rim.y2), black) << entry.label << " touches its frame";
    }
    // Splits the frame into three parts by column. For QUIT, cyan must appear in 140..152 and be
    // absent from 133..139 and 153..187, so exactly the first letter is marked.
    const int hotRight = entry.labelX + entry.hotLetterWidth;
    EXPECT_GT(image.count(entry.labelX, f.y1 + 1, hotRight, f.y2 - 1, cyan), 15) << entry.label;
    EXPECT_EQ(image.count(hotRight + 1, f.y1 + 1, f.x2 - 1, f.y2 - 1, cyan), 0) << entry.label;
    EXPECT_EQ(image.count(f.x1 + 1, f.y1 + 1, entry.labelX - 1, f.y2 - 1, cyan), 0) << entry.label;
  }
}

bool whiteRow(const SnapshotImage& image, int x1, int x2, int y) {
  return image.count(x1, y, x2, y, white) == x2 - x1 + 1;
}

// The screen a snapshot shows, told by the rules and frames each one draws.
std::string screenIn(const SnapshotImage& image) {
  // A missing picture gets a name that no case expects, so it shows up as a plain mismatch.
  if (!image.read) return "no snapshot";
  if (whiteRow(image, 1, 319, 44) && whiteRow(image, 1, 319, 72)) return "title";
  if (image.at(5, 67) == cyan && image.at(90, 104) == cyan && image.at(6, 68) == magenta) {
    return "match";  // the score panel's two frames
  }
  // Pixel (42, 35) lies on the statistics screen's rule, which covers 40..279 on row 35. Asking
  // that it not be white keeps that screen from passing as the options.
  if (whiteRow(image, 45, 269, 37) && image.at(42, 35) != white) return "options";
  if (whiteRow(image, 40, 279, 35) && image.at(40, 37) != white) return "statistics";
  if (image.at(5, 13) == magenta && image.at(310, 13) == magenta) return "high scores";
  return "unknown";
}

TEST(TitleScreenRun, EachHotKeyAndEnterOpenTheirScreen) {
  struct {
    const char* script;
    const char* words;
    const char* screen;
  } cases[] = {
      {"key B", "", "match"},           {"key enter", "", "match"},  {"key o", "", "options"},
      {"key H", "", "high scores"},     {"key s", "", "statistics"}, {"key z", "", "title"},
      {"key b", "NOKEYBOARD", "title"},
  };
  // None of these scripts quits, so each run ends with 86 when its steps are used up. The
  // unassigned key z, and b under NOKEYBOARD, must leave the title showing.
  for (const auto& c : cases) {
    TempDir names;
    TitleRun title(std::string(c.script) + "\nwait 1\nsnapshot " + names.file("shown.png") + "\n",
                   c.words);
    EXPECT_EQ(title.run.status, 86) << c.script << title.run.output;
    EXPECT_EQ(screenIn(readSnapshot(names.file("shown.png"))), c.screen)
        << c.script << " " << c.words;
  }
}

// The notice as a file or a pipe receives it: the text alone, without the cursor moves
// a terminal is given.
std::string supportNotice(const std::string& press) {
  // There is no line end after the prompt. Counting the line ends from row 1 puts the prompt on
  // row 13, which the cursor moves of the terminal test rely on.
  return "\n Cardomat CGA, by its developers.                     Version: 1.2\n\n \n \n \n\n"
         "              The Cardomat CGA developers\n"
         "              Gin rummy for Linux, written by its developers.\n"
         "              There is no postal address: send questions and\n"
         "              reports to wherever you got your copy.\n\n"
         "PRESS ANY " +
         press + " TO QUIT, OR WAIT 5 SECONDS.";
}

// Pointer columns count two to a picture pixel, so 320 is pixel 160, inside QUIT's 132..188. Row
// 188 is held at 184 by the pointer's limit, which is still within 178..198.
const std::string pressQuit = "move 320 188\ndown\nwait 1\nup\n";

TEST(TitleScreenRun, QuitByKeyOrPointerPrintsTheSupportNoticeAndEndsWithZero) {
  struct {
    const char* what;
    std::string script;
    std::string environment;
    std::string press;
  } cases[] = {
      {"Q", "key Q\nwait 7\n", "", "MOUSE BUTTON"},
      {"q", "key q\nwait 7\n", "", "MOUSE BUTTON"},
      {"a press on QUIT", pressQuit + "wait 7\n", "", "MOUSE BUTTON"},
      // The start limits the pointer to rows 1..184: the bottom row is held on QUIT.
      {"a press below QUIT", "move 320 199\ndown\nwait 1\nup\nwait 7\n", "", "MOUSE BUTTON"},
      {"q without a mouse", "key q\nwait 7\n", "CARDOMAT_MOUSE=0", "KEY"},
  };
  for (const auto& c : cases) {
    TitleRun title(c.script, "NODISK", c.environment);
    EXPECT_EQ(title.run.status, 0) << c.what;
    // Compares the complete output, so one extra byte, such as a cursor move sent to a pipe, fails
    // the case.
    EXPECT_EQ(title.run.output, supportNotice(c.press)) << c.what;
  }
}

// A terminal on standard output gets the cleared screen, the notice, and the cursor moves
// that erase the prompt and leave the cursor on the row above it.
TEST(TitleScreenRun, ATerminalGetsTheNoticeWithItsCursorMoves) {
  TempDir dir;
  dir.write("script", "key q\nwait 7\n");
  Terminal terminal;
  ASSERT_TRUE(terminal.ready());
  const std::string script = dir.file("script");
  // The block runs in the child, so its directory and environment changes don't touch the test
  // process. The child's output goes to the slave side and is read at the master.
  const std::string shown = childOutput(terminal.slave(), terminal.master(), [&] {
    if (chdir(dir.path().c_str()) != 0) _exit(9);
    setenv("CARDOMAT_VIDEO", "headless", 1);
    setenv("CARDOMAT_INPUT", script.c_str(), 1);
    // Standard input comes from /dev/null, so only standard output is a terminal here.
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    execl(CARDOMAT_EXE, CARDOMAT_EXE, "NODISK", static_cast<char*>(nullptr));
    // Reached only when execl fails, since on success the new program replaces this one.
    _exit(127);
  });
  std::string expected = "\x1b[2J\x1b[H" + supportNotice("MOUSE BUTTON");
  // Turns each "\n" into "\r\n". The insertion moves the newline to at + 1, so the search goes on
  // at + 2; from any earlier place it would find the same newline again and never end.
  for (std::size_t at = expected.find('\n'); at != std::string::npos;
       at = expected.find('\n', at + 2)) {
    expected.insert(at, "\r");  // the terminal's own line ends
  }
  // Goes to row 13, where the prompt stands, erases it, and leaves the cursor on row 12.
  EXPECT_EQ(shown, expected + "\x1b[13;1H\x1b[K\x1b[12;1H");
}

TEST(TitleScreenRun, AKeyAButtonOrTheTimeoutEndTheNoticesWait) {
  // The script runs out (status 86) only if the notice is still waiting after its steps.
  struct {
    const char* what;
    std::string script;
    const char* words;
    int status;
  } cases[] = {
      {"the timeout: still waiting after 4 seconds", "key q\nwait 4\n", "NODISK", 86},
      {"the timeout: over within 7 seconds", "key q\nwait 7\n", "NODISK", 0},
      {"a key", "key q\nwait 1\nkey x\n", "NODISK", 0},
      {"an extended key", "key q\nwait 1\next f1\n", "NODISK", 0},
      {"the left button", "key q\nwait 1\ndown\nwait 1\nup\n", "NODISK", 0},
      {"the middle button", "key q\nwait 1\ndown middle\nwait 1\nup\n", "NODISK", 0},
      {"both buttons", "key q\nwait 1\ndown both\nwait 1\nup\n", "NODISK", 0},
      {"a key under NOKEYBOARD", pressQuit + "wait 1\nkey x\n", "NODISK NOKEYBOARD", 0},
  };
  // Under NOKEYBOARD the notice has to be reached by a press on QUIT, because q does nothing on
  // the title. Once the notice is up, a key ends its wait all the same.
  for (const auto& c : cases) {
    TitleRun title(c.script, c.words);
    EXPECT_EQ(title.run.status, c.status) << c.what << title.run.output;
  }
}

TEST(TitleScreenRun, NoKeyboardLeavesOnlyThePointerToChoose) {
  TitleRun keys("key q\nwait 7\n", "NODISK NOKEYBOARD");
  // With q ignored the title is still up after seven seconds, so the script runs out and no notice
  // is printed.
  EXPECT_EQ(keys.run.status, 86);
  EXPECT_EQ(keys.run.output, "");
  TitleRun pointer(pressQuit + "wait 7\n", "NODISK NOKEYBOARD");
  EXPECT_EQ(pointer.run.status, 0);
  EXPECT_EQ(pointer.run.output, supportNotice("MOUSE BUTTON"));
}

TEST(TitleScreenRun, APressOnQuitReleasedOutsideOrWithTheWrongButtonsQuitsNothing) {
  TempDir names;
  const Rect quitFrame = menu[4].frame;
  // Row 177 is one above the frame's top edge at 178, so the release falls just outside. The frame
  // is cyan while the button is held on it and must be magenta again after the release.
  TitleRun outside("move 320 188\ndown\nwait 1\n" + std::string("snapshot ") +
                   names.file("held.png") + "\nmove 320 177\nwait 1\nup\nwait 1\nsnapshot " +
                   names.file("after.png") + "\n");
  EXPECT_EQ(outside.run.status, 86);
  EXPECT_EQ(outside.run.output, "");
  EXPECT_TRUE(outlineIn(readSnapshot(names.file("held.png")), quitFrame, cyan));
  EXPECT_TRUE(outlineIn(readSnapshot(names.file("after.png")), quitFrame, magenta));

  for (const char* button : {"middle", "both"}) {
    // The picture is taken while the buttons are still down: a frame that stays magenta shows that
    // the press itself was not accepted, not merely its release.
    TitleRun wrong("move 320 188\ndown " + std::string(button) + "\nwait 1\nsnapshot " +
                   names.file("wrong.png") + "\nup\nwait 1\n");
    EXPECT_EQ(wrong.run.status, 86) << button;
    EXPECT_EQ(wrong.run.output, "") << button;
    EXPECT_TRUE(outlineIn(readSnapshot(names.file("wrong.png")), quitFrame, magenta)) << button;
  }
}

}  // namespace
