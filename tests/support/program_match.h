// Test support: matches played through the real program with GO, a script and a fixed
// seed, and the pictures its snapshot steps leave.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/source/script.h"
#include "platform/video/graphics.h"
#include "records/scramble.h"
#include "records/statistics.h"
#include "support/game_fixture.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "table/card_drawing.h"
#include "table/layout.h"

// The palette indices of a rectangle of a picture, row by row.
inline std::vector<int> area(const std::vector<uint8_t>& picture, int x1, int y1, int x2, int y2) {
  std::vector<int> out;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) out.push_back(picture[std::size_t(y) * 320 + std::size_t(x)]);
  }
  return out;
}

inline std::vector<int> screenArea(int x1, int y1, int x2, int y2) {
  return area(framebuffer(), x1, y1, x2, y2);
}

struct Text {
  std::string text;
  int x, y;
  int colour;
  int font = SMALL_FONT;
  int size = 4;
};
inline void drawTexts(const std::vector<Text>& texts) {
  for (const Text& t : texts) {
    settextstyle(t.font, 0, t.size);
    setcolor(t.colour);
    outtextxy(t.x, t.y, t.text);
  }
}
inline void frame(int x1, int y1, int x2, int y2, int colour) {
  setcolor(colour);
  rectangle(x1, y1, x2, y2);
}

// The first line of the dialog an ended hand shows.
struct Ending {
  const char* name;
  Text line;
};
inline const Ending endings[] = {
    {"gin", {"* *  GIN  * *", 106, 68, highlightColour}},
    {"computer knocks", {"COMPUTER KNOCKS", 100, 69, frameColour}},
    {"player knocks", {"PLAYER KNOCKS", 100, 69, frameColour}},
    {"dead stock", {"  END OF DECK ", 105, 75, frameColour}},
};

// Every pixel of what the screen holds now (a text drawn on a cleared screen) is in
// the picture too.
inline bool textShown(const std::vector<uint8_t>& shot) {
  const std::vector<uint8_t>& drawn = framebuffer();
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (drawn[i] != 0 && shot[i] != drawn[i]) return false;
  }
  return true;
}

// Whether the picture shows the end of a hand, waiting, and which ending.
inline std::string endingShown(const std::vector<uint8_t>& shot) {
  cleardevice();
  drawTexts({{"PRESS ANY MOUSE BUTTON TO CONTINUE.", 60, 183, frameColour}});
  if (area(shot, 0, 182, 319, 196) != screenArea(0, 182, 319, 196)) return "";
  for (const Ending& ending : endings) {
    cleardevice();
    drawTexts({ending.line});
    if (textShown(shot)) return ending.name;
  }
  return "another";
}

// A player who never keeps a card: D draws or throws the drawn card away, P takes the
// pile or plays to gin when offered. Each key comes after a snapshot of the screen
// that receives it.
inline std::string neverKeeping(int cycles, const std::string& shots) {
  std::string script = "move 10 10\n";
  for (int i = 0; i < cycles; ++i) {
    for (const char* key : {"D", "P"}) {
      script +=
          "snapshot " + shots + std::to_string(i) + key + ".png\nkey " + key + "\nmove 10 10\n";
    }
  }
  return script;
}

class ProgramMatch : public GameTest {
 protected:
  void freshStart() override {
    GameTest::freshStart();
    buildSuitPictures();
  }

  // Runs the program with GO, the save directory and the words given.
  ProgramRun play(const std::string& script, int seed = 5, const std::string& words = "") {
    dir.write("script", script);
    return runProgram("CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + dir.file("script") +
                          " CARDOMAT_SEED=" + std::to_string(seed) +
                          " CARDOMAT_SNAPSHOT=" + dir.file("last.png"),
                      "GO " + dir.path() + "/ " + words);
  }

  std::vector<uint8_t> picture(const std::string& name) {
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(readSnapshot(dir.file(name), 1, pixels)) << name;
    pixels.resize(320 * 200, 255);
    return pixels;
  }

  std::string snap(const std::string& name) { return "snapshot " + dir.file(name) + "\n"; }

  StatsNumbers record() {
    const std::vector<std::string> stored = splitStatsRecords(dir.read("CARDOMAT.STA"));
    EXPECT_EQ(stored.size(), 1u);
    return stored.empty() ? StatsNumbers{} : readStatsNumbers(unscrambleRecord(stored[0]));
  }

  // The ending shown by the first of the shots a neverKeeping script took that shows
  // the end of a hand; empty when none does.
  std::string endingOfHand(int cycles, const std::string& shots) {
    std::string shot;
    return endingOfHand(cycles, shots, shot);
  }
  // The same, and the name of that shot's file.
  std::string endingOfHand(int cycles, const std::string& shots, std::string& shot) {
    for (int i = 0; i < cycles; ++i) {
      for (const char* key : {"D", "P"}) {
        shot = shots + std::to_string(i) + key + ".png";
        const std::string ending = endingShown(picture(shot));
        if (!ending.empty()) return ending;
      }
    }
    return "";
  }

  void emptyDir() {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      std::filesystem::remove_all(entry.path());
  }

  TempDir dir;
};
