#include "play/match_log.h"

#include <string_view>
#include <vector>

#include "cards/cards.h"
#include "cards/stock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/host/files.h"
#include "platform/host/system.h"
#include "platform/program/clock.h"
#include "platform/source/input_log.h"
#include "platform/source/recording.h"
#include "platform/video/graphics.h"
#include "play/carried_state.h"
#include "play/match_count.h"
#include "play/turn_boundary.h"
#include "records/record_file.h"
#include "records/statistics.h"
#include "screen/input.h"
#include "screen/notice.h"
#include "settings/settings.h"

namespace {

std::string logPath() { return savePath + matchLogName; }
std::string setAsidePath() { return savePath + setAsideLogName; }
std::string lockPath() { return savePath + matchLockName; }

// The most of a file behind CARDOMAT.OLD that is read to see whether it is a match's log:
// far more than a log's header.
constexpr std::size_t setAsideHeaderBytes = 65536;

bool logsKept() { return matchLogsKept && !noDisk; }

// Writes each value of a visit, or reads it back within its bounds (the first out of them
// fails the read): texts with their length, the generator's 64-bit values as they are.
struct StateWriter {
  std::string out;
  void operator()(std::string& value, const std::string& /*start*/, int64_t, int64_t) {
    putText(out, value);
  }
  void operator()(unsigned long long& value, unsigned long long, int64_t, int64_t) {
    putVarint(out, value);
  }
  template <class T, class Start>
  void operator()(T& value, Start, int64_t /*low*/, int64_t /*high*/) {
    putSigned(out, static_cast<int64_t>(value));
  }
};

struct StateReader {
  std::string_view in;
  std::size_t at = 0;
  bool ok = true;
  void operator()(std::string& value, const std::string& /*start*/, int64_t low, int64_t high) {
    ok = ok && getText(in, at, std::size_t(high), value) && int64_t(value.size()) >= low;
  }
  void operator()(unsigned long long& value, unsigned long long start, int64_t low, int64_t high) {
    uint64_t read = 0;
    ok = ok && getVarint(in, at, read) && read >= uint64_t(low) && read <= uint64_t(high);
    value = ok ? read : start;
  }
  template <class T, class Start>
  void operator()(T& value, Start, int64_t low, int64_t high) {
    int64_t read = 0;
    ok = ok && getSigned(in, at, read) && read >= low && read <= high;
    value = static_cast<T>(ok ? read : low);
  }
};

// The devices' states that come back through their own checks.
struct DeviceStates {
  KeyBufferState keys = keyBufferState();
  GeneratorState generator = generatorState();
  DrawingState drawing = drawingState();

  bool apply() const {
    if (!restoreDrawingState(drawing) || !restoreKeyBuffer(keys)) return false;
    return restoreGenerator(generator);
  }
};

// The settings a match is played with, put back when it is resumed, then the devices:
// NOKEYBOARD comes back with the input; a mouse must be there as it was, or not.
template <class Visit>
void visitMatchSettings(Visit&& visit, bool& keys, bool& mouse) {
  visitGameSettings(visit);
  visit(keys, false, 0, 1);
  visit(mouse, false, 0, 1);
}

// The match's own values as it begins. The statistics are not among them: a match is
// counted in its player's record as the file holds it at the match's end.
template <class Visit>
void visitComparedMatch(Visit&& visit) {
  visitMatchState(visit);
}

// What a match starts from that the program left there: put back when it is resumed.
template <class Visit>
void visitKeptInput(Visit&& visit, DeviceStates& devices) {
  visitInputState(visit);
  visitMouseState(visit);
  visitKeyBufferState(visit, devices.keys);
  visitCarriedState(visit);
  visitGeneratorState(visit, devices.generator);
  visitDrawingState(visit, devices.drawing);
}

template <class Part>
std::string written(Part part) {
  StateWriter writer;
  part(writer);
  return writer.out;
}

std::string keptInput() {
  DeviceStates devices;
  return written([&](StateWriter& w) { visitKeptInput(w, devices); });
}

// The settings in force: the start of a match's, and the player's own, which apply again
// once a resumed match is over.
std::string settingsInForce() {
  return written([](StateWriter& w) { visitMatchSettings(w, noKeyboard, mousePresent); });
}

// The settings in force from kept ones: the record of another name loaded, as after the
// options, and another pointer shown. False when they are damaged: the caller puts back
// what was there.
bool applySettings(std::string_view bytes, bool& mouse) {
  const std::string name = playerName;
  const int shape = pointerShape;
  bool keys = noKeyboard;
  StateReader reader{bytes};
  visitMatchSettings(reader, keys, mouse);
  if (!reader.ok || reader.at != bytes.size()) return false;
  noKeyboard = keys;
  if (playerName != name) loadStatistics();
  if (pointerShape != shape) selectPointerShape(pointerShape);
  return true;
}

// Reads the kept input into the program; false, with the program as it was, when it is
// damaged, out of bounds, or for another mouse.
bool restoreKeptInput(std::string_view bytes) {
  const std::string before = keptInput();
  const bool installed = mouseDriver.installed;
  DeviceStates devices;
  StateReader reader{bytes};
  visitKeptInput(reader, devices);
  if (reader.ok && reader.at == bytes.size() && mouseDriver.installed == installed &&
      devices.apply()) {
    return true;
  }
  StateReader back{before};
  DeviceStates kept;
  visitKeptInput(back, kept);
  kept.apply();
  return false;
}

// The game's files are read and written quietly here: a log that cannot be kept is no
// reason to stop the game.
template <class Work>
void quietly(Work work) {
  // The caller's setting is put back at the end, whichever it was.
  const bool checks = ioChecks;
  ioChecks = false;
  lockFile(logPath());
  work();
  unlockFile();
  ioResult();
  ioChecks = checks;
}

// What the player is told of a match that cannot go on as it was: every such word goes
// through here, to standard error and on the screen.
void tellOfMatch(const std::string& text) {
  writeWarning(text);
  showNotice(text);
}

void writeLogFile(const std::string& path, const std::string& bytes) {
  quietly([&] { writeRecordBytes(path, bytes); });
}

// A set-aside log goes where a match's log may be written: under its own name, or behind
// a link to an empty file or a match's log. A link to anything else leads to a file that
// is not the game's, which is left alone as the records are.
bool setAsideMayBeWritten() {
  const RecordBytes old = readRecordFile(setAsidePath(), setAsideHeaderBytes);
  if (old.code != ioOk) return fileMissing(old.code);
  if (!old.link || old.size == 0) return true;
  LogContents log;
  std::string problem;
  if (readLog(old.bytes, log, problem) && log.header.kind == LogKind::match) return true;
  notTheGamesFile(setAsidePath());
  return false;
}

// The log that could not be resumed is kept under its other name; the new match's log
// takes its place. False when the copy could not be written whole: then the log stays
// as it is, and this match keeps none, so that nothing overwrites it.
bool setAside(const std::string& why) {
  bool copied = false;
  quietly([&] {
    std::string bytes;
    copied = setAsideMayBeWritten() && readRecordBytes(logPath(), maxLogBytes, bytes) == ioOk &&
             writeRecordBytes(setAsidePath(), bytes) && ioResult() == ioOk;
    if (copied) eraseFile(logPath());
  });
  const std::string kept = hostPath(setAsidePath());
  if (copied) {
    tellOfMatch("the interrupted match could not be resumed: " + why + "; its log is kept as " +
                kept);
  } else {
    tellOfMatch("the interrupted match could not be resumed: " + why + "; its log stays as " +
                hostPath(logPath()) + ", since it could not be kept as " + kept +
                ", and this match keeps no log");
  }
  return copied;
}

// A log in a directory that cannot be written: the match could not be counted, nor its log
// removed at its end. It is left for the rest of the run, and this match keeps none.
void leaveAlone() {
  leaveFileAlone(logPath());
  tellOfMatch(
      "the interrupted match cannot be resumed: the save directory cannot be written, "
      "so it could not be counted; its log stays as " +
      matchLogName);
}

// A resumed match whose replay went astray goes on from there, with the player's input.
void noteResumeFailure() {
  const std::string why = takeResumeFailure();
  if (!why.empty() && !setAside(why)) stopMatchRecording();
}

bool resume(const std::string& bytes, std::string& why) {
  LogContents log;
  if (bytes.size() > maxLogBytes) {
    why = "its log is too large";
    return false;
  }
  if (!readLog(bytes, log, why)) return false;
  // The tests that only look at the log come first. resumeMatchStartState is last because it
  // changes the program's state when it succeeds; when it fails, it has filled in why itself.
  if (log.header.kind != LogKind::match) {
    why = "it is no match's log";
  } else if (log.header.build != buildId) {
    why = "it was played with another build of the game (" + log.header.build + ")";
  } else if (log.damagedAt != std::string::npos) {
    why = "its log is damaged";
  } else if (!resumeMatchStartState(log.header.state, why)) {
  } else {
    // The recording starts from the state stored in the log, so the log written later still begins
    // where the match first began.
    startMatchRecording(log.header.state);
    startResume(log);
    return true;
  }
  return false;
}

// The match's settings put back, then what it started from; false with the reason when it
// cannot replay.
bool resumeFrom(const std::string& state, std::string& why) {
  std::size_t at = 0;
  std::string settings, match;
  why = "the state of its start is damaged";
  if (!getText(state, at, state.size(), settings) || !getText(state, at, state.size(), match)) {
    return false;
  }
  bool mouse = mousePresent;
  if (!applySettings(settings, mouse)) return false;
  if (mouse != mousePresent) {
    why = mouse ? "it was played with a mouse, and there is none now"
                : "it was played without a mouse, and there is one now";
    return false;
  }
  if (match != written([](StateWriter& w) { visitComparedMatch(w); })) {
    why = "the state of its start is damaged";
    return false;
  }
  return restoreKeptInput(std::string_view(state).substr(at));
}

// The log of the match under way, for the program's end.
MatchLog* openLog = nullptr;

void checkpointOpenLog() {
  if (openLog != nullptr) openLog->checkpoint();
}

}  // namespace

MatchLog::MatchLog() {
  openLog = this;
  turnBoundaryWatcher = checkpointOpenLog;
  if (!logsKept()) return;
  // Where no lock can be had (a read-only directory) the match goes on unguarded.
  if (holdLock(lockPath()) == HeldLock::heldByAnother) {
    heldByAnother_ = true;
    tellOfMatch(
        "another game is playing a match with the files of this save directory: play it "
        "there, or end that game and start the match again here");
    return;
  }
  std::string bytes;
  int found = ioFileNotFound;
  quietly([&] { found = readRecordBytes(logPath(), maxLogBytes + 1, bytes); });
  std::string why;
  const std::string own = settingsInForce();
  if (found != ioOk) {
    beginAnother();
  } else if (!filesCanBeWritten(logPath())) {
    leaveAlone();
  } else if (resume(bytes, why)) {
    playersOwn_ = own;
  } else if (setAside(why)) {
    beginAnother();
  }
}

MatchLog::~MatchLog() {
  openLog = nullptr;
  turnBoundaryWatcher = nullptr;
  takeBackPlayersSettings();
  releaseLock(lockPath());
}

void MatchLog::beginAnother() {
  takeBackPlayersSettings();
  if (logsKept()) startMatchRecording(matchStartState());
}

void MatchLog::takeBackPlayersSettings() {
  if (playersOwn_.empty()) return;
  bool mouse = mousePresent;
  applySettings(playersOwn_, mouse);
  playersOwn_.clear();
}

void MatchLog::checkpoint() {
  if (!inputLogged()) return;
  ::checkpoint(gameDigest());
  if (!matchRecording()) return;
  noteResumeFailure();
  // While it is resumed, the file holds this much and more.
  if (matchRecording() && !resuming()) writeLogFile(logPath(), matchLogFile());
}

void MatchLog::drop() {
  if (!matchRecording()) return;
  noteResumeFailure();
  stopMatchRecording();
  quietly([] { eraseFile(logPath()); });
}

namespace {

// Where the records are about to take the match: its result replaces its log, whole or not
// at all. False when it could not be written: then the log goes, so that the match is not
// resumed and counted again.
bool keepCount(const MatchCount& count) {
  LogHeader header;
  header.kind = LogKind::matchEnd;
  header.build = buildId;
  header.state = matchCountBytes(count);
  bool kept = false;
  quietly([&] {
    kept = writeRecordBytes(logPath(), logFile(header, "")) && ioResult() == ioOk;
    if (!kept) eraseFile(logPath());
  });
  return kept;
}

// A log of a match's result is small; a match's own log is read no further than this.
constexpr std::size_t longestCountLog = 4096;

}  // namespace

void MatchLog::count() {
  noteResumeFailure();
  const bool logged = matchRecording();
  stopMatchRecording();
  if (noDisk) {
    countEndedMatch(endedMatch());
    return;
  }
  // One lock over it all, the statistics': no other game counts a match in between.
  lockFile(savePath + statisticsFileName);
  const MatchCount count = endedMatch();
  const bool kept = logged && logsKept() && keepCount(count);
  countEndedMatch(count);
  if (kept) quietly([] { eraseFile(logPath()); });
  unlockFile();
}

void completeCutOffCount(const std::string& directory) {
  if (!logsKept()) return;
  // The records beside the log: those of this save directory, or those its links lead to.
  const std::string path = directory + "/" + matchLogName;
  std::string bytes;
  quietly([&] { readRecordBytes(path, longestCountLog, bytes); });
  LogContents log;
  std::string problem;
  MatchCount count;
  if (!readLog(bytes, log, problem) || log.header.kind != LogKind::matchEnd ||
      log.header.build != buildId || log.damagedAt != std::string::npos ||
      !readMatchCount(log.header.state, count)) {
    return;
  }
  quietly([&] {
    completeMatchCount(count, directory + "/");
    // A record that could not be written takes the match at the next try.
    if (ioResult() == ioOk) eraseFile(path);
  });
}

void keepMatchLogAtEnd() {
  if (openLog == nullptr) return;
  if (matchRecording() && !resuming()) {
    noteResumeFailure();
    if (matchRecording()) writeLogFile(logPath(), matchLogFile());
  }
  releaseLock(lockPath());
}

std::string matchStartState() {
  std::string state;
  putText(state, settingsInForce());
  putText(state, written([](StateWriter& w) { visitComparedMatch(w); }));
  return state + keptInput();
}

bool resumeMatchStartState(const std::string& state, std::string& why) {
  const std::string own = settingsInForce();
  if (resumeFrom(state, why)) return true;
  bool mouse = mousePresent;
  applySettings(own, mouse);
  return false;
}

uint64_t gameDigest() {
  const std::vector<uint8_t>& picture = framebuffer();
  const std::string values = written([](StateWriter& w) {
    visitHandState(w);
    visitStockState(w);
    visitMatchState(w);
  });
  return fnv1a(values.data(), values.size(), fnv1a(picture.data(), picture.size()));
}
