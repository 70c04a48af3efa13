#include "platform/source/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/devices/handed_input.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/host/environment.h"
#include "platform/host/system.h"
#include "platform/source/script.h"
#include "platform/video/graphics.h"
#include "platform/video/text_screen.h"

namespace {

// A session log is written as it comes, a chunk at most this often (and at the end).
constexpr long long writeIntervalMs = 250;

long long steadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A log being replayed.
struct Replay {
  bool active = false;
  LogHeader header;
  LogReader reader;
  std::size_t damagedAt = std::string::npos;
  uint64_t runLeft = 0;  // polls or console checks left of the run being replayed
  std::string path;      // session: the file, for messages
  // The window shows a session at the pace it was recorded.
  bool paced = false;
  long long startMs = 0;
  uint64_t recordedMs = 0;
  // A resumed match's log: what it answers is its own, not the session log's; used up or
  // astray, it gives way to the replays below it, or to the player.
  bool givesWay = false;
};

// The replays stacked, the first on top: the resumed match's log over the session's.
Replay resume;
Replay session;
Replay* const replays[] = {&resume, &session};
std::string resumeFailure;

struct Recorder {
  bool on = false;
  LogWriter writer{false};
};

// The session log (CARDOMAT_RECORD): timed, written to its file as it comes.
Recorder sessionLog;
int sessionFile = -1;
std::string sessionPath;
uint32_t sessionCrc = 0;
long long lastPaceMs = 0, lastWriteMs = 0;

// The match log: the state as the match began, and every read since.
Recorder matchLog;
std::string matchState;

bool pollTookInput = false;
bool pollFromResume = false;
std::string finalSnapshot;  // CARDOMAT_SNAPSHOT of a recorded or replayed session

Replay* current() {
  for (Replay* replay : replays) {
    if (replay->active) return replay;
  }
  return nullptr;
}

bool isPollEntry(LogEntryKind kind) {
  switch (kind) {
    case LogEntryKind::poll:
    case LogEntryKind::idlePolls:
    case LogEntryKind::key:
    case LogEntryKind::extendedKey:
    case LogEntryKind::move:
    case LogEntryKind::buttons: return true;
    default: return false;
  }
}

const char* readName(LogEntryKind kind) {
  if (isPollEntry(kind)) return "a poll";
  switch (kind) {
    case LogEntryKind::time: return "the time";
    case LogEntryKind::date: return "the date";
    case LogEntryKind::seed: return "a seed";
    case LogEntryKind::delayEnd: return "the end of a delay";
    case LogEntryKind::consoleChecks:
    case LogEntryKind::consoleKeyWaiting: return "a look at the console";
    case LogEntryKind::consoleKey: return "a key of the console";
    case LogEntryKind::check: return "a checkpoint";
    case LogEntryKind::end: return "the end of the session";
    default: break;
  }
  return "a read";
}

void add(const LogEntry& entry, bool fromResume) {
  if (matchLog.on) matchLog.writer.add(entry);
  if (sessionLog.on && !fromResume) sessionLog.writer.add(entry);
}

LogEntry entryOf(const HandedInput& input) {
  switch (input.kind) {
    case HandedInput::key: return {LogEntryKind::key, uint64_t(input.value & 0xFF)};
    case HandedInput::extendedKey: return {LogEntryKind::extendedKey, uint64_t(input.value & 0xFF)};
    case HandedInput::move: {
      LogEntry entry{LogEntryKind::move, 0};
      entry.x = input.x;
      entry.y = input.y;
      return entry;
    }
    case HandedInput::buttons: break;
  }
  return {LogEntryKind::buttons, uint64_t(input.value & 0xFF)};
}

// Writes what the devices were handed since the last time: the input of this poll.
void takeHandedInput(bool fromResume) {
  for (const HandedInput& input : handedInput) {
    pollTookInput = true;
    add(entryOf(input), fromResume);
  }
  handedInput.clear();
}

void record(const LogEntry& entry, bool fromResume) {
  takeHandedInput(false);
  add(entry, fromResume);
}

// Writes what the session log has finished; stops recording when the file takes it no more.
void writeSessionLog() {
  const std::string entries = sessionLog.writer.takeFinished();
  lastWriteMs = steadyMilliseconds();
  if (entries.empty() || sessionFile < 0) return;
  const std::string chunk = dataChunk(entries, sessionCrc);
  std::size_t written = 0;
  while (written < chunk.size()) {
    const ssize_t n = write(sessionFile, chunk.data() + written, chunk.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      writeWarning("the recording stopped: cannot write \"" + sessionPath + "\"");
      close(sessionFile);
      sessionFile = -1;
      sessionLog.on = false;
      return;
    }
    written += std::size_t(n);
  }
}

void endSessionLog() {
  if (!sessionLog.on) return;
  takeHandedInput(false);
  sessionLog.writer.add({LogEntryKind::end, uint64_t(endingStatus() & 0xFF)});
  writeSessionLog();
  if (sessionFile >= 0) close(sessionFile);
  sessionFile = -1;
  sessionLog.on = false;
}

// A session replay that ends by the program's own end checks that the session ended so too.
void endSessionReplay() {
  if (!session.active) return;
  LogEntry next;
  if (!session.reader.peek(next) || next.kind != LogEntryKind::end ||
      next.value != uint64_t(endingStatus())) {
    writeWarning("the replay of \"" + session.path + "\" ended where the session did not");
    changeEndingStatus(replayFailedStatus);
  }
  session.active = false;
}

[[noreturn]] void endReplay(const std::string& message) {
  writeWarning("the replay of \"" + session.path + "\" " + message);
  session.active = false;
  // The session went on here: its match log is not written at this end.
  matchLog.on = false;
  endProgram(replayFailedStatus);
}

// A resumed match is back with the player, who holds no button of the session it came
// from. The release is the resume's own: a session log does not repeat it.
void endResume() {
  if (mouseDriver.held != 0) {
    takeHandedInput(false);
    driverSetButtons(0);
    takeHandedInput(true);
  }
  resume.active = false;
}

// The replay has no entry left for this read: a resumed match is back, a session ends.
void ranOut(Replay& replay) {
  if (replay.givesWay) {
    endResume();
    return;
  }
  if (session.damagedAt != std::string::npos) {
    endReplay("stops at damage at byte " + std::to_string(session.damagedAt) + " of the log");
  }
  endReplay("reached the end of the log before the session ended");
}

// The replay no longer repeats what the program does: a resumed match's gives way, a
// session's ends the program.
void lose(Replay& replay, const std::string& why) {
  if (replay.givesWay) {
    replay.active = false;
    resumeFailure = why;
    return;
  }
  endReplay("went astray after byte " + std::to_string(replay.reader.position()) +
            " of the log: " + why);
}

// The program reads what the log does not hold here.
void astray(Replay& replay, LogEntryKind asked, const LogEntry& found) {
  lose(replay, std::string("the program read ") + readName(asked) + " where the log holds " +
                   readName(found.kind));
}

// The replay that answers the next read, with its next entry; nullptr when the read is
// live. A resumed match whose log is used up gives way to the session below it.
Replay* answering(LogEntry& next) {
  while (Replay* replay = current()) {
    if (replay->reader.peek(next)) return replay;
    ranOut(*replay);
  }
  return nullptr;
}

// Takes one of a run's polls or checks; true when the run is used up.
void takeOneOfRun(Replay& replay, const LogEntry& entry) {
  if (replay.runLeft == 0) replay.runLeft = entry.value;
  if (--replay.runLeft == 0) replay.reader.take();
}

// The window shows the session as it was recorded: each poll waits for its time.
void pace(Replay& replay, const LogEntry& entry, void (*show)()) {
  if (!replay.paced) return;
  if (entry.kind == LogEntryKind::idlePolls) {
    // This poll's share of the run's time.
    const double done = double(entry.value - replay.runLeft),
                 share = double(entry.ms) / double(entry.value);
    replay.recordedMs +=
        static_cast<uint64_t>(std::llround(share * done) - std::llround(share * (done - 1)));
  } else {
    replay.recordedMs += entry.ms;
  }
  if (replay.startMs == 0) replay.startMs = steadyMilliseconds();
  for (;;) {
    const long long left =
        replay.startMs + static_cast<long long>(replay.recordedMs) - steadyMilliseconds();
    if (left <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 10LL)));
    show();
  }
}

void applyInput(const LogEntry& entry, bool fromResume) {
  switch (entry.kind) {
    case LogEntryKind::key: pushKey(static_cast<unsigned char>(entry.value)); break;
    case LogEntryKind::extendedKey: pushExtendedKey(static_cast<unsigned char>(entry.value)); break;
    case LogEntryKind::move: driverMoveTo(entry.x, entry.y); break;
    case LogEntryKind::buttons: driverSetButtons(static_cast<int>(entry.value)); break;
    default: break;
  }
  takeHandedInput(fromResume);
}

std::string fileContents(const char* path, std::string& error) {
  struct stat st {};
  if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
    error = "is a directory";
    return "";
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return "";
  }
  std::string bytes;
  char block[65536];
  while (bytes.size() <= maxLogBytes && in.read(block, sizeof block).gcount() > 0) {
    bytes.append(block, std::size_t(in.gcount()));
  }
  if (bytes.size() > maxLogBytes)
    error = "is larger than " + std::to_string(maxLogBytes >> 20) + " MiB";
  return bytes;
}

bool startReplay(const char* path, bool paced, std::string& error) {
  std::string problem;
  const std::string bytes = fileContents(path, problem);
  LogContents log;
  if (problem.empty() && !readLog(bytes, log, problem)) {
  } else if (problem.empty() && log.header.kind != LogKind::session) {
    problem = "is the log of a match, not of a session";
  } else if (problem.empty() && log.header.build != buildId) {
    problem = "was recorded by another build of the game (" + log.header.build + "; this is " +
              buildId + ")";
  }
  if (!problem.empty()) {
    error = std::string("cannot replay \"").append(path) +
            "\": " + (problem.rfind("it ", 0) == 0 ? problem : "it " + problem);
    return false;
  }
  session.active = true;
  session.header = log.header;
  session.reader = LogReader(std::move(log.entries), log.header.timed);
  session.damagedAt = log.damagedAt;
  session.path = path;
  session.paced = paced;
  return true;
}

bool startRecording(const char* path, const SessionStart& start, std::string& error) {
  sessionFile = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (sessionFile < 0) {
    error = std::string("cannot write the log \"").append(path) + "\"";
    return false;
  }
  LogHeader header;
  header.kind = LogKind::session;
  header.build = buildId;
  header.timed = true;
  header.mouseInstalled = environment().mouseInstalled;
  header.scripted = scriptActive();
  header.textInWindow = start.textInWindow;
  for (int i = 1; i <= paramcount(); ++i) header.words.push_back(paramstr(i));
  sessionPath = path;
  handedInput.clear();
  sessionLog.on = true;
  sessionLog.writer = LogWriter(true);
  lastPaceMs = lastWriteMs = steadyMilliseconds();
  const std::string chunk = headerChunk(header, sessionCrc);
  if (write(sessionFile, chunk.data(), chunk.size()) != ssize_t(chunk.size())) {
    close(sessionFile);
    sessionFile = -1;
    sessionLog.on = false;
    error = std::string("cannot write the log \"").append(path) + "\"";
    return false;
  }
  return true;
}

}  // namespace

bool startSessionLogFromEnvironment(const SessionStart& start, std::string& error, int& status) {
  const Environment& settings = environment();
  const char* recordPath = settings.record.empty() ? nullptr : settings.record.c_str();
  const char* replayPath = settings.replay.empty() ? nullptr : settings.replay.c_str();
  status = replayFailedStatus;
  if (recordPath != nullptr && replayPath != nullptr) {
    error = "CARDOMAT_RECORD and CARDOMAT_REPLAY cannot be used together";
    return false;
  }
  if (replayPath != nullptr && scriptActive()) {
    error = "CARDOMAT_REPLAY and CARDOMAT_INPUT cannot be used together";
    return false;
  }
  if (recordPath == nullptr && replayPath == nullptr) return true;
  // A script alone writes its own last picture (script.h), when it runs out.
  finalSnapshot = settings.snapshot;
  if (replayPath != nullptr) return startReplay(replayPath, start.paced, error);
  status = recordFailedStatus;
  return startRecording(recordPath, start, error);
}

const LogHeader* replayedSession() { return session.active ? &session.header : nullptr; }

bool sessionReplayed() { return session.active; }

bool sessionReplayedScripted() { return session.active && session.header.scripted; }

void endSessionLogs() {
  endSessionLog();
  endSessionReplay();
}

void writeSessionSnapshot() {
  if (finalSnapshot.empty()) return;
  const bool written =
      graphicsOpen() ? writeSnapshot(finalSnapshot) : writeTextSnapshot(finalSnapshot);
  if (written) return;
  writeWarning("cannot write the snapshot \"" + finalSnapshot + "\"");
  if (endingStatus() == 0) changeEndingStatus(snapshotFailedStatus);
}

bool replayingInput() { return current() != nullptr; }

bool inputLogged() { return matchLog.on || sessionLog.on || replayingInput(); }

bool replayPollsFirst() {
  LogEntry next;
  return answering(next) != nullptr && isPollEntry(next.kind);
}

bool replayRead(LogEntry& entry) {
  LogEntry next;
  Replay* replay = answering(next);
  if (replay == nullptr) return false;
  const bool console =
      entry.kind == LogEntryKind::consoleChecks || entry.kind == LogEntryKind::consoleKeyWaiting;
  const bool answers =
      next.kind == entry.kind || (console && (next.kind == LogEntryKind::consoleChecks ||
                                              next.kind == LogEntryKind::consoleKeyWaiting));
  if (!answers) {
    astray(*replay, entry.kind, next);
    return false;
  }
  entry = next;
  if (next.kind == LogEntryKind::consoleChecks) {
    takeOneOfRun(*replay, next);
    entry.value = 1;
  } else {
    replay->reader.take();
  }
  record(entry, replay->givesWay);
  return true;
}

void recordRead(const LogEntry& entry) { record(entry, false); }

bool replayPoll(void (*show)()) {
  pollFromResume = false;
  LogEntry next;
  Replay* replay = answering(next);
  if (replay != nullptr && !replay->givesWay) show();
  for (; replay != nullptr; replay = answering(next)) {
    if (next.kind == LogEntryKind::end && !replay->givesWay) {
      replay->reader.take();
      session.active = false;
      endProgram(static_cast<int>(next.value));
    }
    if (!isPollEntry(next.kind)) {
      astray(*replay, LogEntryKind::poll, next);
      continue;
    }
    if (next.kind == LogEntryKind::key || next.kind == LogEntryKind::extendedKey ||
        next.kind == LogEntryKind::move || next.kind == LogEntryKind::buttons) {
      replay->reader.take();
      applyInput(next, replay->givesWay);
      continue;
    }
    if (next.kind == LogEntryKind::poll) {
      replay->reader.take();
    } else {
      takeOneOfRun(*replay, next);
    }
    pace(*replay, next, show);
    pollFromResume = replay->givesWay;
    return true;
  }
  return false;
}

void recordPollEnd() {
  takeHandedInput(false);
  LogEntry entry{pollTookInput ? LogEntryKind::poll : LogEntryKind::idlePolls, 1};
  pollTookInput = false;
  if (matchLog.on) matchLog.writer.add(entry);
  if (!sessionLog.on || pollFromResume) return;
  const long long now = steadyMilliseconds();
  entry.ms = static_cast<uint32_t>(std::clamp(now - lastPaceMs, 0LL, 86400000LL));
  lastPaceMs = now;
  sessionLog.writer.add(entry);
  if (now - lastWriteMs >= writeIntervalMs) writeSessionLog();
}

bool replayDelayEnds() {
  LogEntry next;
  Replay* replay = answering(next);
  if (replay != nullptr && isPollEntry(next.kind)) return false;
  if (replay != nullptr && next.kind == LogEntryKind::delayEnd) {
    replay->reader.take();
    record(next, replay->givesWay);
    return true;
  }
  if (replay != nullptr) astray(*replay, LogEntryKind::delayEnd, next);
  recordRead({LogEntryKind::delayEnd});
  return true;
}

void checkpoint(uint64_t digest) {
  const LogEntry entry{LogEntryKind::check, digest};
  LogEntry next;
  Replay* replay = answering(next);
  if (replay != nullptr && next.kind == LogEntryKind::check && next.value == digest) {
    replay->reader.take();
    record(entry, replay->givesWay);
    if (replay->givesWay && replay->reader.atEnd()) endResume();
    return;
  }
  if (replay != nullptr && next.kind == LogEntryKind::check) {
    lose(*replay, "the game's state differs from the log's at a checkpoint");
  } else if (replay != nullptr) {
    astray(*replay, LogEntryKind::check, next);
  }
  recordRead(entry);
  // A session log is written at every turn too, so that a killed session keeps its turns.
  if (sessionLog.on) writeSessionLog();
}

void startMatchRecording(const std::string& state) {
  // What the devices were handed before belongs to the logs kept then, not to this one.
  takeHandedInput(false);
  matchState = state;
  matchLog.on = true;
  matchLog.writer = LogWriter(false);
}

void stopMatchRecording() {
  resume = Replay{};
  matchLog.on = false;
  matchLog.writer = LogWriter(false);
  matchState.clear();
}

bool matchRecording() { return matchLog.on; }

std::string matchLogFile() {
  takeHandedInput(false);
  LogHeader header;
  header.kind = LogKind::match;
  header.build = buildId;
  header.state = matchState;
  return logFile(header, matchLog.writer.complete());
}

void startResume(const LogContents& log) {
  resume = Replay{};
  resume.header = log.header;
  resume.reader = LogReader(log.entries, log.header.timed);
  resume.active = !resume.reader.atEnd();
  resume.givesWay = true;
  resumeFailure.clear();
}

bool resuming() { return resume.active; }

std::string takeResumeFailure() { return std::exchange(resumeFailure, std::string()); }

void resetRecording() {
  session = Replay{};
  resume = Replay{};
  resumeFailure.clear();
  if (sessionFile >= 0) close(sessionFile);
  sessionFile = -1;
  sessionLog = Recorder{};
  matchLog = Recorder{};
  matchState.clear();
  pollTookInput = pollFromResume = false;
  handedInput.clear();
  finalSnapshot.clear();
}
