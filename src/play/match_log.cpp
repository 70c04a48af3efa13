#include "play/match_log.h"

#include <string_view>
#include <vector>

#include "cards/cards.h"
#include "cards/melds.h"
#include "cards/stock.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input_log.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/recording.h"
#include "platform/system.h"
#include "play/discard_choice.h"
#include "play/knock_decision.h"
#include "records/record_file.h"
#include "records/statistics.h"
#include "screen/input.h"
#include "settings/settings.h"
#include "table/card_drawing.h"

namespace {

std::string logPath() { return savePath + matchLogName; }

bool logsKept() { return matchLogsKept && !noDisk; }

// What must be the same for a match to be resumed: the settings and the command line's
// results it was played with, and the statistics it will be counted in.
std::string settingsPart() {
  std::string out;
  putText(out, playerName);
  for (int value : {scoreLimit, int(sortByRank), int(bigCards), int(oklahoma), int(easyGame),
                    int(proGame), int(knocking), pointerShape, storedPointerShape, ginBonus,
                    undercutBonus, int(noKeyboard), int(mousePresent)}) {
    putSigned(out, value);
  }
  return out;
}

std::string statisticsPart() {
  std::string out;
  putText(out, loadedStatsName);
  for (int value : {avgScoreWhole, avgScoreTenths, gamesPlayed, gamesWon, gamesLost, handsPlayed,
                    playerScore, computerScore, handNumber, int(quitRequested)}) {
    putSigned(out, value);
  }
  return out;
}

// What a match starts from that the program left there: put back when it is resumed.
struct StartInput {
  uint8_t lastKey;
  uint16_t pointerX, pointerY;
  PointerBox hitBox;
  bool pressCancelled, pressedThisPoll;
  uint8_t buttonState;
  bool pointerVisible, lastPressed;
  int pressDelay;
  MouseDriver driver;
  KeyBufferState keys;
  char ownerMark;
  int hintX, knockDraw, cardX, cardY;
  GeneratorState generator;
  DrawingState drawing;
};

StartInput currentInput() {
  return {lastKey,       pointerX,       pointerY,    HitBox,     pressCancelled, pressedThisPoll,
          buttonState,   pointerVisible, lastPressed, pressDelay, mouseDriver,    keyBufferState(),
          ownerMark,     hintX,          knockDraw,   cardX,      cardY,          generatorState(),
          drawingState()};
}

// Writes each value, or reads it back within its bounds (the first out of them fails the read).
struct StateWriter {
  std::string out;
  template <class T>
  void operator()(T& value, int64_t /*low*/, int64_t /*high*/) {
    putSigned(out, static_cast<int64_t>(value));
  }
};

struct StateReader {
  std::string_view in;
  std::size_t at = 0;
  bool ok = true;
  template <class T>
  void operator()(T& value, int64_t low, int64_t high) {
    int64_t read = 0;
    ok = ok && getSigned(in, at, read) && read >= low && read <= high;
    value = static_cast<T>(ok ? read : low);
  }
};

// Every value of the start, in its order, with its bounds.
template <class Visit>
void visitInput(Visit& visit, StartInput& s) {
  constexpr int64_t wide = 1 << 20;
  visit(s.lastKey, 0, 255);
  visit(s.pointerX, 0, 65535);
  visit(s.pointerY, 0, 65535);
  visit(s.hitBox.x1, 0, 65535);
  visit(s.hitBox.y1, 0, 65535);
  visit(s.hitBox.x2, 0, 65535);
  visit(s.hitBox.y2, 0, 65535);
  visit(s.pressCancelled, 0, 1);
  visit(s.pressedThisPoll, 0, 1);
  visit(s.buttonState, 0, 4);
  visit(s.pointerVisible, 0, 1);
  visit(s.lastPressed, 0, 1);
  visit(s.pressDelay, 0, 10000);
  MouseDriver& d = s.driver;
  visit(d.installed, 0, 1);
  visit(d.minX, 0, 639);
  visit(d.maxX, d.minX, 639);
  visit(d.minY, 0, 199);
  visit(d.maxY, d.minY, 199);
  visit(d.x, d.minX, d.maxX);
  visit(d.y, d.minY, d.maxY);
  visit(d.showCounter, -wide, 0);
  visit(d.buttons, 0, 7);
  visit(d.held, 0, 7);
  visit(d.unseenPresses, 0, 7);
  for (uint16_t& row : d.shape.screenMask) visit(row, 0, 65535);
  for (uint16_t& row : d.shape.cursorMask) visit(row, 0, 65535);
  visit(d.shape.hotSpotX, -16, 16);
  visit(d.shape.hotSpotY, -16, 16);
  std::size_t keys = s.keys.keys.size();
  visit(keys, 0, keyBufferSize);
  s.keys.keys.resize(keys);
  for (auto& [code, scanCode] : s.keys.keys) {
    visit(code, 0, 255);
    visit(scanCode, 0, 255);
  }
  visit(s.keys.pendingScanCode, -1, 255);
  visit(s.ownerMark, 'C', 'P');
  visit(s.hintX, -wide, wide);
  visit(s.knockDraw, -wide, wide);
  visit(s.cardX, -wide, wide);
  visit(s.cardY, -wide, wide);
  visit(s.generator.draws, 0, int64_t(maxRestoredDraws));
  DrawingState& g = s.drawing;
  for (int* value :
       {&g.colour, &g.fillPattern, &g.fillColour, &g.cpX, &g.cpY, &g.viewX1, &g.viewY1, &g.viewX2,
        &g.viewY2, &g.font, &g.direction, &g.size, &g.multX, &g.divX, &g.multY, &g.divY}) {
    visit(*value, -wide, wide);
  }
  visit(g.clip, 0, 1);
}

bool applyInput(const StartInput& s) {
  if (s.ownerMark != 'C' && s.ownerMark != 'P') return false;
  if (!restoreDrawingState(s.drawing) || !restoreKeyBuffer(s.keys)) return false;
  restoreGenerator(s.generator);
  lastKey = s.lastKey;
  pointerX = s.pointerX;
  pointerY = s.pointerY;
  HitBox = s.hitBox;
  pressCancelled = s.pressCancelled;
  pressedThisPoll = s.pressedThisPoll;
  buttonState = s.buttonState;
  pointerVisible = s.pointerVisible;
  lastPressed = s.lastPressed;
  pressDelay = s.pressDelay;
  mouseDriver = s.driver;
  ownerMark = s.ownerMark;
  hintX = s.hintX;
  knockDraw = s.knockDraw;
  cardX = s.cardX;
  cardY = s.cardY;
  return true;
}

// The game's files are read and written quietly here: a log that cannot be kept is no
// reason to stop the game.
template <class Work>
void quietly(Work work) {
  const bool checks = ioChecks;
  ioChecks = false;
  lockFile(logPath());
  work();
  unlockFile();
  ioResult();
  ioChecks = checks;
}

void writeLogFile(const std::string& path, const std::string& bytes) {
  quietly([&] { writeRecordBytes(path, bytes); });
}

// The log that could not be resumed is kept under its other name; the new match's log
// takes its place.
void setAside(const std::string& why) {
  quietly([&] {
    std::string bytes;
    if (readRecordBytes(logPath(), maxLogBytes, bytes) == ioOk &&
        writeRecordBytes(savePath + setAsideLogName, bytes)) {
      eraseFile(logPath());
    }
  });
  writeWarning("the interrupted match could not be resumed: " + why + "; its log is kept as " +
               setAsideLogName);
}

// A resumed match whose replay went astray goes on from there, with the player's input.
void noteResumeFailure() {
  const std::string why = takeResumeFailure();
  if (!why.empty()) setAside(why);
}

bool resume(const std::string& bytes, std::string& why) {
  LogContents log;
  if (bytes.size() > maxLogBytes) {
    why = "its log is too large";
    return false;
  }
  if (!readLog(bytes, log, why)) return false;
  if (log.header.kind != LogKind::match) {
    why = "it is no match's log";
  } else if (log.header.build != buildId) {
    why = "it was played with another build of the game (" + log.header.build + ")";
  } else if (log.damagedAt != std::string::npos) {
    why = "its log is damaged";
  } else if (!resumeMatchStartState(log.header.state, why)) {
  } else {
    startMatchRecording(log.header.state);
    startResume(log);
    return true;
  }
  return false;
}

}  // namespace

void startMatchLog() {
  if (!logsKept()) return;
  std::string bytes;
  int found = ioFileNotFound;
  quietly([&] { found = readRecordBytes(logPath(), maxLogBytes + 1, bytes); });
  std::string why;
  if (found != ioOk) {
    beginMatchLog();
  } else if (!resume(bytes, why)) {
    setAside(why);
    beginMatchLog();
  }
}

void beginMatchLog() {
  if (logsKept()) startMatchRecording(matchStartState());
}

void keepMatchLog() {
  if (!inputLogged()) return;
  checkpoint(gameDigest());
  if (!matchRecording()) return;
  noteResumeFailure();
  // While it is resumed, the file holds this much and more.
  if (!resuming()) writeLogFile(logPath(), matchLogFile());
}

void dropMatchLog() {
  if (!matchRecording()) return;
  noteResumeFailure();
  stopMatchRecording();
  quietly([] { eraseFile(logPath()); });
}

void keepMatchLogAtEnd() {
  if (!matchRecording() || resuming()) return;
  noteResumeFailure();
  writeLogFile(logPath(), matchLogFile());
}

std::string matchStartState() {
  std::string state;
  putText(state, settingsPart());
  putText(state, statisticsPart());
  StateWriter writer;
  StartInput input = currentInput();
  visitInput(writer, input);
  state += writer.out;
  putVarint(state, input.generator.seed);
  return state;
}

bool resumeMatchStartState(const std::string& state, std::string& why) {
  std::size_t at = 0;
  std::string settings, statistics;
  why = "the state of its start is damaged";
  if (!getText(state, at, state.size(), settings) ||
      !getText(state, at, state.size(), statistics)) {
    return false;
  }
  StartInput input = currentInput();
  StateReader reader{state, at};
  visitInput(reader, input);
  at = reader.at;
  uint64_t seed = 0;
  if (!reader.ok || !getVarint(state, at, seed) || at != state.size()) return false;
  input.generator.seed = seed;
  if (settings != settingsPart()) {
    why = "it was played with other options";
    return false;
  }
  if (statistics != statisticsPart()) {
    why = "the statistics have changed since";
    return false;
  }
  if (input.driver.installed != mouseDriver.installed || !applyInput(input)) return false;
  return true;
}

uint64_t gameDigest() {
  const std::vector<uint8_t>& picture = framebuffer();
  std::string values;
  for (const Hand* hand : {&playerHand, &computerHand}) {
    for (const Card& card : hand->slots) {
      for (int value : {card.rank, card.suit, card.meldTag}) putSigned(values, value);
    }
  }
  for (const Card& card : discardPile.entries) {
    for (int value : {card.rank, card.suit}) putSigned(values, value);
  }
  for (int value : {discardCount, drawnCard.rank, drawnCard.suit, int(fromStock), knockLimit,
                    upcardSuit, computerTurns, int(playToGin), int(hintMode), int(returnToTitle),
                    dealtCount, playerScore, computerScore, handNumber, int(quitRequested)}) {
    putSigned(values, value);
  }
  return fnv1a(values.data(), values.size(), fnv1a(picture.data(), picture.size()));
}
