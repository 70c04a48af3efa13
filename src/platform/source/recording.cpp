#include "platform/source/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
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

bool isInputEntry(LogEntryKind kind) {
  return kind == LogEntryKind::key || kind == LogEntryKind::extendedKey ||
         kind == LogEntryKind::move || kind == LogEntryKind::buttons;
}

bool isPollEntry(LogEntryKind kind) {
  return kind == LogEntryKind::poll || kind == LogEntryKind::idlePolls || isInputEntry(kind);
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

// Below the logs until the program puts its own source there: takes no input, and hands
// out what is asked.
class NoInput : public InputSource {
 public:
  Handout poll(bool /*mayWait*/) override {
    Handout out;
    endPoll(out, false);
    return out;
  }
  Handout read(LogEntry asked) override {
    Handout out;
    endRead(out, asked, false);
    return out;
  }
  Handout delay(int /*ms*/) override { return read({LogEntryKind::delayEnd}); }
};
NoInput noInput;

InputSource* top();
void pollOfTop() { top()->poll(false); }
void showNothing() {}

// The program's poll point that does not wait, and the display's showing of the picture:
// a replay polls as often as its log did, and a session's shows in the display.
void (*pollPoint)() = pollOfTop;
void (*showDisplay)() = showNothing;

// A log being replayed: while it runs it answers every call with its entries, and a call it
// cannot answer goes to the source below.
class ReplayedLog : public InputSource {
 public:
  explicit ReplayedLog(InputSource& source) : below(&source) {}
  bool active = false;
  LogHeader header;
  LogReader reader;
  uint64_t runLeft = 0;  // polls or console checks left of the run being replayed
  InputSource* below;

  Handout poll(bool mayWait) override;
  Handout read(LogEntry asked) override;
  Handout delay(int ms) override;
  void replay(const LogHeader& logHeader, LogReader logReader) {
    header = logHeader;
    reader = std::move(logReader);
    runLeft = 0;
    active = !reader.atEnd();
  }
  void forget() { replay(LogHeader{}, LogReader{}); }

 protected:
  // Its entries are a resumed match's own.
  virtual bool resumed() const = 0;
  // No entry is left for this call.
  virtual void ranOut(Handout& out) = 0;
  // The log no longer repeats what the program does.
  virtual void lose(const std::string& why) = 0;
  virtual void reachedEnd(const LogEntry& /*end*/) {}
  virtual void checked(Handout& /*out*/) {}
  virtual void show() {}
  virtual void pace(const LogEntry& /*entry*/) {}

 private:
  bool answering(Handout& out, LogEntry& next);
  void takeOneOfRun(const LogEntry& entry);
  void astray(LogEntryKind asked, const LogEntry& found);
  void applyInput(const LogEntry& entry, Handout& out);
};

// The log of a resumed match, over the session's: it replays the match silently, and
// used up or astray it gives way to the source below, the player's.
class ResumedMatch : public ReplayedLog {
 public:
  using ReplayedLog::ReplayedLog;
  std::string failure;  // why it went astray

 protected:
  bool resumed() const override { return true; }
  void ranOut(Handout& out) override { endResume(out); }
  void lose(const std::string& why) override {
    active = false;
    failure = why;
  }
  void checked(Handout& out) override {
    if (reader.atEnd()) endResume(out);
  }

 private:
  // The player holds no button of the session the match came from. The release is the
  // resume's own: a session log does not repeat it.
  void endResume(Handout& out) {
    if (mouseDriver.held != 0) {
      takeHandedInput(out, false);
      driverSetButtons(0);
      takeHandedInput(out, true);
    }
    active = false;
  }
};

// A session log (CARDOMAT_REPLAY): it shows in the display, at the recorded pace in a
// window, and the program ends with it; one that runs out or goes astray fails the replay.
class ReplayedSession : public ReplayedLog {
 public:
  using ReplayedLog::ReplayedLog;
  std::size_t damagedAt = std::string::npos;
  std::string path;  // for messages
  bool paced = false;
  long long startMs = 0;
  uint64_t recordedMs = 0;

  [[noreturn]] void fail(const std::string& message);

 protected:
  bool resumed() const override { return false; }
  void ranOut(Handout& /*out*/) override {
    if (damagedAt != std::string::npos) {
      fail("stops at damage at byte " + std::to_string(damagedAt) + " of the log");
    }
    fail("reached the end of the log before the session ended");
  }
  void lose(const std::string& why) override {
    fail("went astray after byte " + std::to_string(reader.position()) + " of the log: " + why);
  }
  void reachedEnd(const LogEntry& end) override {
    reader.take();
    active = false;
    endProgram(static_cast<int>(end.value));
  }
  void show() override { showDisplay(); }
  void pace(const LogEntry& entry) override;
};

// Writes what the source inside it hands out.
class Recorder : public InputSource {
 public:
  explicit Recorder(InputSource& source) : inner(&source) {}
  bool on = false;
  LogWriter writer{false};
  InputSource* inner;

  Handout poll(bool mayWait) override { return written(inner->poll(mayWait)); }
  Handout read(LogEntry asked) override { return written(inner->read(asked)); }
  Handout delay(int ms) override { return written(inner->delay(ms)); }
  virtual void write(const Handout& out) = 0;

 private:
  Handout written(Handout out) {
    write(out);
    return out;
  }
};

// The match log: the state as the match began, and every entry since, a resumed match's
// own too.
class MatchRecorder : public Recorder {
 public:
  using Recorder::Recorder;
  std::string state;

  void write(const Handout& out) override {
    if (!on) return;
    for (const Handed& handed : out.handed) writer.add(handed.entry);
  }
};

// The session log (CARDOMAT_RECORD): timed, written to its file as it comes; what a resumed
// match's log answered is not its own.
class SessionRecorder : public Recorder {
 public:
  using Recorder::Recorder;
  int file = -1;
  std::string path;
  uint32_t crc = 0;
  long long lastPaceMs = 0, lastWriteMs = 0;

  void write(const Handout& out) override;
  void writeFinished();
  void end();
};

// The stack of the logs, the top last; the program's running source goes below it.
ReplayedSession session{noInput};
ResumedMatch resume{session};
MatchRecorder matchLog{resume};
SessionRecorder sessionLog{matchLog};
std::string finalSnapshot;  // CARDOMAT_SNAPSHOT of a recorded or replayed session

InputSource* top() { return &sessionLog; }

// What the devices were handed outside a call, into the logs being kept.
void writeHandedInput() {
  Handout out;
  takeHandedInput(out, false);
  sessionLog.write(out);
  matchLog.write(out);
}

bool ReplayedLog::answering(Handout& out, LogEntry& next) {
  while (active) {
    if (reader.peek(next)) return true;
    ranOut(out);
  }
  return false;
}

// Takes one of a run's polls or checks; the entry when the run is used up.
void ReplayedLog::takeOneOfRun(const LogEntry& entry) {
  if (runLeft == 0) runLeft = entry.value;
  if (--runLeft == 0) reader.take();
}

// The program reads what the log does not hold here.
void ReplayedLog::astray(LogEntryKind asked, const LogEntry& found) {
  lose(std::string("the program read ") + readName(asked) + " where the log holds " +
       readName(found.kind));
}

void ReplayedLog::applyInput(const LogEntry& entry, Handout& out) {
  switch (entry.kind) {
    case LogEntryKind::key: pushKey(static_cast<unsigned char>(entry.value)); break;
    case LogEntryKind::extendedKey: pushExtendedKey(static_cast<unsigned char>(entry.value)); break;
    case LogEntryKind::move: driverMoveTo(entry.x, entry.y); break;
    case LogEntryKind::buttons: driverSetButtons(static_cast<int>(entry.value)); break;
    default: break;
  }
  takeHandedInput(out, resumed());
}

Handout ReplayedLog::poll(bool mayWait) {
  Handout out;
  LogEntry next;
  if (answering(out, next)) show();
  while (answering(out, next)) {
    if (next.kind == LogEntryKind::end) reachedEnd(next);
    if (!isPollEntry(next.kind)) {
      astray(LogEntryKind::poll, next);
      continue;
    }
    if (isInputEntry(next.kind)) {
      reader.take();
      applyInput(next, out);
      continue;
    }
    if (next.kind == LogEntryKind::poll) {
      reader.take();
    } else {
      takeOneOfRun(next);
    }
    pace(next);
    endPoll(out, resumed());
    return out;
  }
  append(out, below->poll(mayWait));
  return out;
}

Handout ReplayedLog::read(LogEntry asked) {
  Handout out;
  LogEntry next;
  // The rest of a live read of the time was a poll.
  if (asked.kind == LogEntryKind::time && answering(out, next) && isPollEntry(next.kind)) {
    pollPoint();
  }
  if (!answering(out, next)) {
    append(out, below->read(asked));
    return out;
  }
  if (asked.kind == LogEntryKind::check) {
    if (next.kind == LogEntryKind::check && next.value == asked.value) {
      reader.take();
      endRead(out, next, resumed());
      checked(out);
      return out;
    }
    if (next.kind == LogEntryKind::check) {
      lose("the game's state differs from the log's at a checkpoint");
    } else {
      astray(LogEntryKind::check, next);
    }
    append(out, below->read(asked));
    return out;
  }
  const auto console = [](LogEntryKind kind) {
    return kind == LogEntryKind::consoleChecks || kind == LogEntryKind::consoleKeyWaiting;
  };
  if (next.kind != asked.kind && !(console(asked.kind) && console(next.kind))) {
    astray(asked.kind, next);
    append(out, below->read(asked));
    return out;
  }
  LogEntry entry = next;
  if (next.kind == LogEntryKind::consoleChecks) {
    takeOneOfRun(next);
    entry.value = 1;
  } else {
    reader.take();
  }
  endRead(out, entry, resumed());
  return out;
}

Handout ReplayedLog::delay(int ms) {
  if (!active) return below->delay(ms);
  Handout out;
  LogEntry next;
  for (;;) {
    // Used up or astray in a delay, the log has spent the delay: the rest is below's.
    if (!answering(out, next)) break;
    if (isPollEntry(next.kind)) {
      pollPoint();
      continue;
    }
    if (next.kind == LogEntryKind::delayEnd) {
      reader.take();
      endRead(out, next, resumed());
      return out;
    }
    astray(LogEntryKind::delayEnd, next);
    break;
  }
  append(out, below->delay(0));
  return out;
}

void ReplayedSession::fail(const std::string& message) {
  writeWarning("the replay of \"" + path + "\" " + message);
  active = false;
  // The session went on here: its match log is not written at this end.
  matchLog.on = false;
  endProgram(replayFailedStatus);
}

// The window shows the session as it was recorded: each poll waits for its time.
void ReplayedSession::pace(const LogEntry& entry) {
  if (!paced) return;
  if (entry.kind == LogEntryKind::idlePolls) {
    // This poll's share of the run's time.
    const double done = double(entry.value - runLeft),
                 share = double(entry.ms) / double(entry.value);
    recordedMs +=
        static_cast<uint64_t>(std::llround(share * done) - std::llround(share * (done - 1)));
  } else {
    recordedMs += entry.ms;
  }
  if (startMs == 0) startMs = steadyMilliseconds();
  for (;;) {
    const long long left = startMs + static_cast<long long>(recordedMs) - steadyMilliseconds();
    if (left <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 10LL)));
    showDisplay();
  }
}

void SessionRecorder::write(const Handout& out) {
  for (const Handed& handed : out.handed) {
    if (!on) return;
    if (handed.resumed) continue;
    LogEntry entry = handed.entry;
    if (entry.kind != LogEntryKind::poll && entry.kind != LogEntryKind::idlePolls) {
      writer.add(entry);
      // Written at every turn too, so that a killed session keeps its turns.
      if (entry.kind == LogEntryKind::check) writeFinished();
      continue;
    }
    const long long now = steadyMilliseconds();
    entry.ms = static_cast<uint32_t>(std::clamp(now - lastPaceMs, 0LL, 86400000LL));
    lastPaceMs = now;
    writer.add(entry);
    if (now - lastWriteMs >= writeIntervalMs) writeFinished();
  }
}

// Writes what the session log has finished; stops recording when the file takes it no more.
void SessionRecorder::writeFinished() {
  const std::string entries = writer.takeFinished();
  lastWriteMs = steadyMilliseconds();
  if (entries.empty() || file < 0) return;
  const std::string chunk = dataChunk(entries, crc);
  std::size_t written = 0;
  while (written < chunk.size()) {
    const ssize_t n = ::write(file, chunk.data() + written, chunk.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      writeWarning("the recording stopped: cannot write \"" + path + "\"");
      close(file);
      file = -1;
      on = false;
      return;
    }
    written += std::size_t(n);
  }
}

void SessionRecorder::end() {
  if (!on) return;
  writeHandedInput();
  writer.add({LogEntryKind::end, uint64_t(endingStatus() & 0xFF)});
  writeFinished();
  if (file >= 0) close(file);
  file = -1;
  on = false;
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

// Opened without blocking, so that a FIFO or a device never holds the start; only a
// regular file is read.
std::string fileContents(const char* path, std::string& error) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) {
    error = "cannot be read";
  } else if (S_ISDIR(st.st_mode)) {
    error = "is a directory";
  } else if (!S_ISREG(st.st_mode)) {
    error = "is not a regular file";
  }
  std::string bytes;
  char block[65536];
  while (error.empty() && bytes.size() <= maxLogBytes) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = "cannot be read";
    if (n <= 0) break;
    bytes.append(block, std::size_t(n));
  }
  if (fd >= 0) close(fd);
  if (error.empty() && bytes.size() > maxLogBytes)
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
  session.replay(log.header, LogReader(std::move(log.entries), log.header.timed));
  session.active = true;
  session.damagedAt = log.damagedAt;
  session.path = path;
  session.paced = paced;
  return true;
}

// More than the longest header a session log can have.
constexpr std::size_t headerBytesRead = 512 * 1024;

std::string baseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path's last name is one of the names, in any case, as DOS names are.
bool namedAs(const std::string& path, const std::vector<std::string>& names) {
  const std::string name = baseName(path);
  for (const std::string& kept : names) {
    if (std::equal(name.begin(), name.end(), kept.begin(), kept.end(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) ==
                 std::toupper(static_cast<unsigned char>(b));
        })) {
      return true;
    }
  }
  return false;
}

// An empty file, or one whose header is a session log's.
bool replaceable(int fd, off_t size) {
  if (size == 0) return true;
  std::string bytes(std::min<std::size_t>(std::size_t(size), headerBytesRead), '\0');
  const ssize_t n = pread(fd, bytes.data(), bytes.size(), 0);
  if (n <= 0) return false;
  bytes.resize(std::size_t(n));
  LogContents log;
  std::string problem;
  return readLog(bytes, log, problem) && log.header.kind == LogKind::session;
}

// The file a recording writes: a new one (never through a link), or an existing regular file
// that holds nothing or a session log, and neither by any name or link one of the game's
// files. -1 with the reason otherwise.
int openRecordingFile(const char* path, const std::vector<std::string>& gamesFiles,
                      std::string& why) {
  if (namedAs(path, gamesFiles)) {
    why = ": it is a file of the game's";
    return -1;
  }
  // Without blocking, so that a FIFO is refused instead of waiting for a reader.
  int fd = open(path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // never through a link
    struct stat st {};
    if (fd < 0 && errno == EEXIST && lstat(path, &st) == 0 && S_ISLNK(st.st_mode))
      why = ": it is a link to no file";
    return fd;
  }
  if (fd < 0) return fd;
  struct stat st {};
  char* target = realpath(path, nullptr);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = ": it is not a regular file";
  } else if (target != nullptr && namedAs(target, gamesFiles)) {
    why = ": it is a file of the game's";
  } else if (!replaceable(fd, st.st_size)) {
    why = ": it is not a session log, and only a session log is replaced";
  }
  std::free(target);
  if (why.empty() && ftruncate(fd, 0) == 0) return fd;
  close(fd);
  return -1;
}

bool startRecording(const char* path, const SessionStart& start,
                    const std::vector<std::string>& gamesFiles, std::string& error) {
  std::string why;
  sessionLog.file = openRecordingFile(path, gamesFiles, why);
  if (sessionLog.file < 0) {
    error = std::string("cannot write the log \"").append(path) + "\"" + why;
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
  sessionLog.path = path;
  handedInput.clear();
  sessionLog.on = true;
  sessionLog.writer = LogWriter(true);
  sessionLog.lastPaceMs = sessionLog.lastWriteMs = steadyMilliseconds();
  const std::string chunk = headerChunk(header, sessionLog.crc);
  if (write(sessionLog.file, chunk.data(), chunk.size()) != ssize_t(chunk.size())) {
    close(sessionLog.file);
    sessionLog.file = -1;
    sessionLog.on = false;
    error = std::string("cannot write the log \"").append(path) + "\"";
    return false;
  }
  return true;
}

}  // namespace

InputSource& logsOver(InputSource& running, void (*pollWithoutWaiting)(), void (*show)()) {
  session.below = &running;
  pollPoint = pollWithoutWaiting;
  showDisplay = show;
  return *top();
}

InputSource& loggedSource() { return *top(); }

bool startSessionLogFromEnvironment(const SessionStart& start,
                                    const std::vector<std::string>& gamesFiles, std::string& error,
                                    int& status) {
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
  return startRecording(recordPath, start, gamesFiles, error);
}

const LogHeader* replayedSession() { return session.active ? &session.header : nullptr; }

bool sessionReplayed() { return session.active; }

bool sessionReplayedScripted() { return session.active && session.header.scripted; }

void endSessionLogs() {
  sessionLog.end();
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

bool inputLogged() { return matchLog.on || sessionLog.on || resume.active || session.active; }

void checkpoint(uint64_t digest) { top()->read({LogEntryKind::check, digest}); }

void startMatchRecording(const std::string& state) {
  // What the devices were handed before belongs to the logs kept then, not to this one.
  writeHandedInput();
  matchLog.state = state;
  matchLog.on = true;
  matchLog.writer = LogWriter(false);
}

void stopMatchRecording() {
  resume.forget();
  matchLog.on = false;
  matchLog.writer = LogWriter(false);
  matchLog.state.clear();
}

bool matchRecording() { return matchLog.on; }

std::string matchLogFile() {
  writeHandedInput();
  LogHeader header;
  header.kind = LogKind::match;
  header.build = buildId;
  header.state = matchLog.state;
  return logFile(header, matchLog.writer.complete());
}

void startResume(const LogContents& log) {
  resume.replay(log.header, LogReader(log.entries, log.header.timed));
  resume.failure.clear();
}

bool resuming() { return resume.active; }

std::string takeResumeFailure() { return std::exchange(resume.failure, std::string()); }

void resetRecording() {
  stopMatchRecording();
  resume.failure.clear();
  session.forget();
  session.damagedAt = std::string::npos;
  session.path.clear();
  session.paced = false;
  session.startMs = 0;
  session.recordedMs = 0;
  if (sessionLog.file >= 0) close(sessionLog.file);
  sessionLog.file = -1;
  sessionLog.on = false;
  sessionLog.writer = LogWriter(false);
  sessionLog.path.clear();
  sessionLog.crc = 0;
  forgetHandedInput();
  finalSnapshot.clear();
}
