/*
 * Draws sample pages that exercise the fonts, fills, lines and colours of the graphics layer, and
 * one page for the text screen. drawTestCardPage clears the screen and picks a page by number; the
 * snapshot writer and the interactive viewer both step through it from 1 to testCardPages. Text
 * style, colour and fill are shared drawing state that carries over between helpers, so a helper
 * sets what it needs before drawing. The text page goes through textScreen instead, and only the
 * snapshot path draws it here.
 */
#include "start/testcard.h"

#include <span>
#include <string>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/program/reads.h"
#include "platform/video/graphics.h"
#include "platform/video/text_screen.h"

namespace {

// A face-down card: white frame, cross-hatched inside.
void testCardBack(int x, int y) {
  setfillstyle(1, 15);
  bar(x, y, x + 28, y + 42);
  setfillstyle(8, 1);
  bar(x + 2, y + 2, x + 26, y + 40);
}

void heading(const std::string& text) {
  settextstyle(DEFAULT_FONT, 0, 1);
  setcolor(15);
  outtextxy(2, 2, text);
  setcolor(2);
  // The 8-pixel letters take rows 2 to 9, so the line at 11 clears them and the pages can start at
  // 14.
  line(0, 11, 319, 11);
}

// Sizes first..last of a font, one line each with a text of the screens.
void fontPage(int font, const std::string& title, const char* const texts[7], int first, int last) {
  heading(title);
  int y = 14;
  for (int size = first; size <= last; ++size) {
    settextstyle(font, 0, size);
    setcolor(size % 2 == 1 ? 15 : 1);
    outtextxy(2, y, std::to_string(size) + " " + texts[size - 1]);
    y += textheight("M") + 3;
    if (y >= screenHeight) break;
  }
}

void smallAndBitmapPage() {
  heading("FONT 0 (8x8) 1-3, SMALL 1-7");
  settextstyle(DEFAULT_FONT, 0, 1);
  setcolor(15);
  outtextxy(2, 14, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
  outtextxy(2, 23, "abcdefghijklmnopqrstuvwxyz !?.,:;-+()");
  // Letters of this font are 8 pixels high times the size: size 2 from row 32 ends at 47, and size
  // 3 from row 49 ends at 72, clear of the Small lines that start at 76.
  settextstyle(DEFAULT_FONT, 0, 2);
  outtextxy(2, 32, "HIT ANY KEY");
  settextstyle(DEFAULT_FONT, 0, 3);
  setcolor(2);
  outtextxy(2, 49, "QUIT");
  static const char* const smallTexts[7] = {"PICK A CARD FROM THE DECK OR DISCARD PILE",
                                            "DISCARD FROM HAND, OR DRAWN CARD",
                                            "KNOCK  PILE  DECK  CARD DRAWN",
                                            "PICK A CARD FROM THE DECK OR DISCARD PILE",
                                            "SORT BY: RANK",
                                            "SCORE 100",
                                            "A23 JQK"};
  int y = 76;
  for (int size = 1; size <= 7; ++size) {
    settextstyle(SMALL_FONT, 0, size);
    setcolor(size % 2 == 1 ? 15 : 1);
    outtextxy(2, y, std::to_string(size) + " " + smallTexts[size - 1]);
    y += textheight("M") + 2;
  }
}

// The Small font as the screens draw it, every glyph and a few of their texts.
struct SmallSheetBlock {
  int size;
  bool threeQuarterHeight;  // as the high scores draw it
  const char* lines[4];
};

void smallSheetPage(const std::string& title, std::span<const SmallSheetBlock> blocks) {
  heading(title);
  int y = 14;
  for (size_t b = 0; b < blocks.size(); ++b) {
    const SmallSheetBlock& block = blocks[b];
    settextstyle(SMALL_FONT, 0, block.size);
    // Width stays at 1/1 and height becomes 3/4. This has to follow settextstyle, which sets the
    // size; the next block's own call sets it anew.
    if (block.threeQuarterHeight) setusercharsize(1, 1, 3, 4);
    setcolor(b % 2 == 0 ? 15 : 1);
    int lineHeight = block.threeQuarterHeight ? 8 : textheight("M") + 1;
    for (const char* line : block.lines) {
      // A block with fewer than four lines ends at nullptr; a full one, like the 3/4 block, ends
      // with the array.
      if (line == nullptr) break;
      outtextxy(2, y, line);
      y += lineHeight;
    }
    y += 3;
  }
}

constexpr SmallSheetBlock smallSheet[] = {
    {4,
     false,
     {"4  ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", "   abcdefghijklmnopqrstuvwxyz !\"#$%&'()*+,-./",
      "   :;<=>?@[\\]^_`{|}~  HAND 12  48 18 86", nullptr}},
    {4,
     true,
     {"3/4 ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789",
      "    abcdefghijklmnopqrstuvwxyz !\"#$%&'()*+,-./",
      "    :;<=>?@[\\]^_`{|}~  Rank  Avg  Name  48 18 86",
      "Cardomat High Scores List - Average Score per Hand"}},
    {5,
     false,
     {"5  ABCDEFGHIJKLMNOPQRSTUVWXYZ", "   0123456789 abcdefghijklmnopqrst",
      "   uvwxyz !\"#$%&'()*+,-./:;<=>?@", "   [\\]^_`{|}~  YES NO  by Tester1"}},
};

constexpr SmallSheetBlock smallSheetSix[] = {
    {6,
     false,
     {"6 ABCDEFGHIJKLMNOPQRSTUVWXYZ", "  0123456789 abcdefghijklm", "  nopqrstuvwxyz !\"#$%&'()*",
      "  +,-./:;<=>?@[\\]^_`{|}~"}},
    {6,
     false,
     {"SORT BY: RANK  GIN VALUE: 25", "NAME: TESTER1_  SCORELIMIT 148", nullptr, nullptr}},
};

void primitivesPage() {
  heading("PRIMITIVES, CARD BACK, FILL PATTERNS");
  setcolor(15);
  rectangle(4, 16, 60, 56);
  setcolor(1);
  line(4, 60, 60, 100);
  line(60, 60, 4, 100);
  setcolor(2);
  circle(100, 40, 24);
  circle(100, 40, 3);
  setfillstyle(1, 1);
  bar(140, 16, 180, 56);
  setcolor(15);
  rectangle(190, 16, 230, 56);
  setfillstyle(9, 2);
  // The fill spreads from inside the square until it meets colour 15, so the border argument must
  // match the colour the rectangle was drawn in.
  floodfill(210, 36, 15);
  testCardBack(240, 14);
  testCardBack(276, 14);
  for (int pattern = 0; pattern < 12; ++pattern) {
    // Six patterns to a row: pattern 7 falls in column 1 of row 1, at x = 70 + 42 = 112 and y = 66
    // + 30 = 96.
    int x = 70 + (pattern % 6) * 42, y = 66 + (pattern / 6) * 30;
    setfillstyle(pattern, 15);
    bar(x, y, x + 36, y + 24);
    setcolor(2);
    rectangle(x, y, x + 36, y + 24);
  }
  for (int colour = 0; colour < 4; ++colour) {
    setfillstyle(1, colour);
    bar(4 + colour * 16, 130, 18 + colour * 16, 150);
  }
  setcolor(15);
  rectangle(3, 129, 67, 151);
  settextstyle(SMALL_FONT, 0, 4);
  outtextxy(4, 156, "COLOURS 0 1 2 15");
  settextstyle(TRIPLEX_FONT, 0, 4);
  setcolor(2);
  outtextxy(120, 134, "CARDOMAT");
}

// Only the low four bits count, which keeps the index inside the sixteen digits: 26 gives A.
char hexDigit(int value) { return "0123456789ABCDEF"[value & 15]; }

void putText(int column, int row, const std::string& text) {
  textScreen.moveTo(column, row);
  // Plain char may be signed, so the cast keeps codes above 127 from turning negative.
  for (char c : text) textScreen.put(static_cast<uint8_t>(c));
}

// Every code, a row of sixteen for each high digit.
void glyphTable() {
  putText(1, 3, "    0 1 2 3 4 5 6 7 8 9 A B C D E F");
  for (int high = 0; high < 16; ++high) {
    putText(1, 4 + high, std::string(1, hexDigit(high)) + "_");
    for (int low = 0; low < 16; ++low) {
      // Code 65 is high 4, low 1, and so lands at column 7 of row 8, under the heading's 1.
      textScreen.moveTo(5 + 2 * low, 4 + high);
      textScreen.put(uint8_t(high * 16 + low));
    }
  }
}

// Each foreground (a row) on each background (a column), named by its two digits.
void attributeTable() {
  putText(41, 3, "fg\\bg 0 1 2 3 4 5 6 7 8 9 A B C D E F");
  for (int foreground = 0; foreground < 16; ++foreground) {
    putText(44, 4 + foreground, std::string(1, hexDigit(foreground)));
    for (int background = 0; background < 16; ++background) {
      // Background fills the high four bits and foreground the low: foreground 14 on background 1
      // is 0x1E and is shown as E1.
      textScreen.setAttribute(uint8_t(background << 4 | foreground));
      putText(47 + 2 * background, 4 + foreground, {hexDigit(foreground), hexDigit(background)});
      // Without this the next row's label and the frames drawn later would take on the cell's
      // colours.
      textScreen.setAttribute(normalAttribute);
    }
  }
}

// Frames of single and double lines whose cells join, the shades and the blocks.
void linesAndBlocks() {
  // A hex escape takes in every hex digit that follows, so each one here is followed by a space,
  // another escape or the end of its literal; keep to that when adding text.
  const char* const rows[] = {
      "\xC9\xCD\xCD\xD1\xCD\xCD\xCB\xCD\xCD\xBB  \xDA\xC4\xC4\xD2\xC4\xC4\xC2\xC4\xC4\xBF"
      "  \xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB",
      "\xBA  \xB3  \xBA  \xBA  \xB3  \xBA  \xB3  \xB3  \xDC\xDC\xDF\xDF\xDD\xDE\xDD\xDE",
      "\xC7\xC4\xC4\xC5\xC4\xC4\xD7\xC4\xC4\xB6  \xC6\xCD\xCD\xCE\xCD\xCD\xD8\xCD\xCD\xB5"
      "  \xFE \xF9 \xFA \xF8 \x07 \x09",
      "\xC8\xCD\xCD\xCF\xCD\xCD\xCA\xCD\xCD\xBC  \xC0\xC4\xC4\xD0\xC4\xC4\xC1\xC4\xC4\xD9",
  };
  for (int i = 0; i < 4; ++i) putText(1, 20 + i, rows[i]);
}

}  // namespace

void drawTextTestCard() {
  textScreen.setAttribute(normalAttribute);
  textScreen.clear();
  putText(1, 1, "TEXT SCREEN 80x25, CELLS OF 8x8: CODE PAGE 437, ATTRIBUTES, CURSOR");
  glyphTable();
  attributeTable();
  linesAndBlocks();
  putText(1, 25, "PRESS ANY MOUSE BUTTON TO QUIT, OR WAIT 5 SECONDS.");
}

void drawTestCardPage(int page) {
  setviewport(0, 0, getmaxx(), getmaxy(), true);
  clearviewport();
  static const char* const triplexTexts[7] = {"BEGIN GAME  OPTIONS  QUIT",
                                              "STATISTICS",
                                              "HIGH SCORES",
                                              "COMPUTER WINS !!!",
                                              "CARDOMAT",
                                              "CGA",
                                              "GIN"};
  static const char* const gothicTexts[7] = {
      "Cardomat CGA gin rummy", "High Scores", "Statistics", "Gothic", "Gin", "Rummy", "Ace"};
  switch (page) {
    case 1: smallAndBitmapPage(); break;
    case 2: fontPage(TRIPLEX_FONT, "TRIPLEX 1-5", triplexTexts, 1, 5); break;
    case 3: fontPage(TRIPLEX_FONT, "TRIPLEX 6-7", triplexTexts, 6, 7); break;
    case 4: fontPage(GOTHIC_FONT, "GOTHIC 1-5", gothicTexts, 1, 5); break;
    case 5: fontPage(GOTHIC_FONT, "GOTHIC 6-7", gothicTexts, 6, 7); break;
    case 7: smallSheetPage("SMALL 4, 4 AT 3/4 HEIGHT, 5", smallSheet); break;
    case 8: smallSheetPage("SMALL 6", smallSheetSix); break;
    // Page 6 comes here, and so does a number outside 1 to 8.
    default: primitivesPage(); break;
  }
}

bool writeTestCardSnapshots(const std::string& prefix) {
  bool ok = true;
  for (int page = 1; page <= testCardPages; ++page) {
    drawTestCardPage(page);
    for (int mode = 0; mode < 4; ++mode) {
      // The call stands before && ok, so one failed file does not stop the rest. Page 2 in mode 1
      // with prefix t becomes t-2-C1.png.
      ok = writeSnapshot(prefix + "-" + std::to_string(page) + "-C" + std::to_string(mode) + ".png",
                         mode) &&
           ok;
    }
  }
  drawTextTestCard();
  return writeTextSnapshot(prefix + "-text.png") && ok;
}

void runTestCard() {
  for (int page = 1; page <= testCardPages; ++page) {
    hidePointer();
    drawTestCardPage(page);
    showPointer();
    bool turned = false;
    while (!turned) {
      int x = 0, y = 0;
      readPointer(x, y);
      // The button must be released before the page turns, or one click would run through several
      // pages.
      if (buttonState != 0) {
        while (buttonState != 0) readPointer(x, y);
        turned = true;
      }
      if (keypressed()) {
        char key = readkey();
        if (key == 27) return;
        // A cursor or function key sends 0 and then a scan code; left unread, the code would turn
        // the next page as well.
        if (key == 0) readkey();
        turned = true;
      }
    }
  }
}
