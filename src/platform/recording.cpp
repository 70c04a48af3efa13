#include "platform/recording.h"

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

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/poll.h"
#include "platform/script.h"
#include "platform/system.h"
#include "platform/text_screen.h"
#include "platform/text_window.h"

namespace {

// A session log is written as it comes, a chunk at most this often (and at the end).
constexpr long long writeIntervalMs = 250;

// The steady clock does not jump when the time of day is set, so paces and intervals stay right.
long long steadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A log being replayed.
struct Replay {
  bool active = false;
  LogHeader header;
  LogReader reader;
  // npos stands for an undamaged log.
  std::size_t damagedAt = std::string::npos;
  // 0 means that the run at the front of the log has not been started.
  uint64_t runLeft = 0;  // polls or console checks left of the run being replayed
  std::string path;      // session: the file, for messages
  // The window shows a session at the pace it was recorded.
  bool paced = false;
  // 0 until the first paced poll, which starts the clock.
  long long startMs = 0;
  uint64_t recordedMs = 0;
};

Replay session;
Replay resume;
// Kept until takeResumeFailure collects it; a failed resume does not stop the program.
std::string resumeFailure;

struct Recorder {
  bool on = false;
  LogWriter writer{false};
};

// The session log (CARDOMAT_RECORD): timed, written to its file as it comes.
Recorder sessionLog;
// -1 while no log file is open.
int sessionFile = -1;
std::string sessionPath;
uint32_t sessionCrc = 0;
long long lastPaceMs = 0, lastWriteMs = 0;

// The match log: the state as the match began, and every read since.
Recorder matchLog;
std::string matchState;

// Set by recordInput and cleared by recordPollEnd: tells a poll that brought input from an idle
// one.
bool pollTookInput = false;
// Set by replayPoll for the recordPollEnd that follows, since the resume may be over by then.
bool pollFromResume = false;
std::string finalSnapshot;  // CARDOMAT_SNAPSHOT of a recorded or replayed session

// A resumed match goes before the session, whose log waits where it is until the resume has ended.
Replay* current() {
  if (resume.active) return &resume;
  if (session.active) return &session;
  return nullptr;
}

// The input kinds belong here because they stand in the log ahead of the poll entry that closes
// them.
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

void record(const LogEntry& entry, bool fromResume) {
  if (matchLog.on) matchLog.writer.add(entry);
  // What a resume answers stays out of the session log: replaying that session runs the resume
  // again, which then supplies these reads itself. The match log does take them, so that it still
  // reaches back to the start of the match.
  if (sessionLog.on && !fromResume) sessionLog.writer.add(entry);
}

// Writes what the session log has finished; stops recording when the file takes it no more.
void writeSessionLog() {
  const std::string entries = sessionLog.writer.takeFinished();
  lastWriteMs = steadyMilliseconds();
  if (entries.empty() || sessionFile < 0) return;
  const std::string chunk = dataChunk(entries, sessionCrc);
  std::size_t written = 0;
  // write may take only part of the chunk, so the rest is offered again, and a call interrupted by
  // a signal is repeated. A result of 0 counts as failure, which keeps the loop from spinning.
  // Afterwards sessionLog.on is false, so endSessionLog does nothing more.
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

void writeFinalSnapshot() {
  if (finalSnapshot.empty()) return;
  const bool written =
      graphicsOpen() ? writeSnapshot(finalSnapshot) : writeTextSnapshot(finalSnapshot);
  if (!written) writeWarning("cannot write the snapshot \"" + finalSnapshot + "\"");
}

void endSessionLog() {
  if (!sessionLog.on) return;
  // The status is cut to the eight bits that a process hands to its parent.
  sessionLog.writer.add({LogEntryKind::end, uint64_t(endingStatus() & 0xFF)});
  writeSessionLog();
  if (sessionFile >= 0) close(sessionFile);
  sessionFile = -1;
  sessionLog.on = false;
}

// A session replay that ends by the program's own end checks that the session ended so too.
void endSessionReplay() {
  // Comes before the test for an active replay, so that a replay broken off by endReplay still
  // leaves its snapshot.
  writeFinalSnapshot();
  if (!session.active) return;
  LogEntry next;
  // The program must end exactly where the log does, with the same status. Entries left over mean
  // that it took a different path.
  if (!session.reader.peek(next) || next.kind != LogEntryKind::end ||
      next.value != uint64_t(endingStatus())) {
    writeWarning("the replay of \"" + session.path + "\" ended where the session did not");
    changeEndingStatus(replayFailedStatus);
  }
  session.active = false;
}

[[noreturn]] void endReplay(const std::string& message) {
  writeWarning("the replay of \"" + session.path + "\" " + message);
  // Cleared before the program ends, so that endSessionReplay does not add a second warning about
  // the same replay.
  session.active = false;
  // The session went on here: its match log is not written at this end.
  matchLog.on = false;
  endProgram(replayFailedStatus);
}

// A resumed match is back with the player, who holds no button of the session it came
// from. The release is the resume's own: a session log does not repeat it.
void endResume() {
  // The release must come while resume.active is still true: recordInput passes that flag on,
  // which puts the release into the match log but keeps it out of the session log.
  if (mouseDriver.held != 0) driverSetButtons(0);
  resume.active = false;
}

// The replay has no entry left for this read: a resumed match is back, a session ends.
void ranOut(Replay& replay) {
  // Only a resume returns from here; for a session both calls below end the program.
  if (&replay == &resume) {
    endResume();
    return;
  }
  if (session.damagedAt != std::string::npos) {
    endReplay("stops at damage at byte " + std::to_string(session.damagedAt) + " of the log");
  }
  endReplay("reached the end of the log before the session ended");
}

// The program reads what the log does not hold here.
void astray(Replay& replay, LogEntryKind asked, const LogEntry& found) {
  const std::string why = std::string("the program read ") + readName(asked) +
                          " where the log holds " + readName(found.kind);
  // A resume that no longer fits is given up and its reason kept, and play goes on from the state
  // reached so far.
  if (&replay == &resume) {
    resume.active = false;
    resumeFailure = why;
    return;
  }
  endReplay("went astray after byte " + std::to_string(replay.reader.position()) +
            " of the log: " + why);
}

// The replay that answers the next read, with its next entry; nullptr when the read is
// live. A resumed match whose log is used up gives way to the session below it.
Replay* answering(LogEntry& next) {
  // The entry is only looked at, not taken, so that the caller can still refuse it. The loop runs
  // again after a resume is used up and then asks the session, or finds nothing left to replay.
  while (Replay* replay = current()) {
    if (replay->reader.peek(next)) return replay;
    ranOut(*replay);
  }
  return nullptr;
}

// Takes one of a run's polls or checks; true when the run is used up.
void takeOneOfRun(Replay& replay, const LogEntry& entry) {
  // A run stands in the log as one entry with a count and stays at the front until it is used up.
  // For a count of 3 runLeft goes 3, 2, 1, 0 over three calls, and the last one takes the entry.
  if (replay.runLeft == 0) replay.runLeft = entry.value;
  if (--replay.runLeft == 0) replay.reader.take();
}

// The window shows the session as it was recorded: each poll waits for its time.
void pace(Replay& replay, const LogEntry& entry) {
  // Must follow takeOneOfRun, because the share of a run is worked out from the polls already
  // used.
  if (!replay.paced) return;
  if (entry.kind == LogEntryKind::idlePolls) {
    // This poll's share of the run's time.
    const double done = double(entry.value - replay.runLeft),
                 share = double(entry.ms) / double(entry.value);
    // Taking the difference of two rounded sums keeps the total exact: 3 polls over 100 ms get 33,
    // 34 and 33. Rounding each share by itself would give 99, and the replay would drift.
    replay.recordedMs +=
        static_cast<uint64_t>(std::llround(share * done) - std::llround(share * (done - 1)));
  } else {
    replay.recordedMs += entry.ms;
  }
  // The due time is counted from one fixed start and not from the previous poll, so a late poll is
  // made up for by the next ones.
  if (replay.startMs == 0) replay.startMs = steadyMilliseconds();
  for (;;) {
    const long long left =
        replay.startMs + static_cast<long long>(replay.recordedMs) - steadyMilliseconds();
    if (left <= 0) return;
    // Sleeps at most 10 ms at a time and polls the display in between, so that the window keeps
    // responding during a long pause in the log.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 10LL)));
    if (Display* display = activeDisplay()) display->poll(false);
  }
}

// Replayed moves and buttons enter through the same driver calls as live ones, so they are clamped
// and logged again in the same way.
void applyInput(const LogEntry& entry) {
  switch (entry.kind) {
    case LogEntryKind::key: pushKey(static_cast<unsigned char>(entry.value)); break;
    case LogEntryKind::extendedKey: pushExtendedKey(static_cast<unsigned char>(entry.value)); break;
    case LogEntryKind::move: driverMoveTo(entry.x, entry.y); break;
    case LogEntryKind::buttons: driverSetButtons(static_cast<int>(entry.value)); break;
    default: break;
  }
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

bool startReplay(const char* path, std::string& error) {
  std::string problem;
  const std::string bytes = fileContents(path, problem);
  LogContents log;
  // The branch is empty because readLog has already put its reason into problem. The tests run in
  // order and the first failure is the one reported.
  if (problem.empty() && !readLog(bytes, log, problem)) {
  } else if (problem.empty() && log.header.kind != LogKind::session) {
    problem = "is the log of a match, not of a session";
  } else if (problem.empty() && log.header.build != buildId) {
    problem = "was recorded by another build of the game (" + log.header.build + "; this is " +
              buildId + ")";
  }
  if (!problem.empty()) {
    // Some reasons already begin with "it "; the others get it here, so that the sentence reads
    // the same either way.
    error = std::string("cannot replay \"").append(path) +
            "\": " + (problem.rfind("it ", 0) == 0 ? problem : "it " + problem);
    return false;
  }
  session.active = true;
  session.header = log.header;
  session.reader = LogReader(std::move(log.entries), log.header.timed);
  session.damagedAt = log.damagedAt;
  session.path = path;
  // Without a window nobody watches, so the log is replayed as fast as the program reads it.
  session.paced = !headlessVideo();
  atProgramEnd(endSessionReplay);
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

bool startRecording(const char* path, const std::vector<std::string>& gamesFiles,
                    std::string& error) {
  std::string why;
  sessionFile = openRecordingFile(path, gamesFiles, why);
  if (sessionFile < 0) {
    error = std::string("cannot write the log \"").append(path) + "\"" + why;
    return false;
  }
  LogHeader header;
  header.kind = LogKind::session;
  header.build = buildId;
  header.timed = true;
  const char* mouse = std::getenv("CARDOMAT_MOUSE");
  header.mouseInstalled = mouse == nullptr || std::string(mouse) != "0";
  header.scripted = scriptActive();
  header.textInWindow = textScreenInWindow();
  for (int i = 1; i <= paramcount(); ++i) header.words.push_back(paramstr(i));
  sessionPath = path;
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
  atProgramEnd(endSessionLog);
  atProgramEnd(writeFinalSnapshot);
  return true;
}

const char* setting(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to an empty text counts as not set.
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

bool startSessionLogFromEnvironment(const std::vector<std::string>& gamesFiles, std::string& error,
                                    int& status) {
  const char* recordPath = setting("CARDOMAT_RECORD");
  const char* replayPath = setting("CARDOMAT_REPLAY");
  status = replayFailedStatus;
  if (recordPath != nullptr && replayPath != nullptr) {
    error = "CARDOMAT_RECORD and CARDOMAT_REPLAY cannot be used together";
    return false;
  }
  if (replayPath != nullptr && scriptActive()) {
    error = "CARDOMAT_REPLAY and CARDOMAT_INPUT cannot be used together";
    return false;
  }
  if (const char* snapshot = setting("CARDOMAT_SNAPSHOT")) finalSnapshot = snapshot;
  if (replayPath != nullptr) return startReplay(replayPath, error);
  if (recordPath == nullptr) return true;
  status = recordFailedStatus;
  return startRecording(recordPath, gamesFiles, error);
}

const LogHeader* replayedSession() { return session.active ? &session.header : nullptr; }

bool sessionReplayed() { return session.active; }

// A replay of a scripted session counts as scripted too, so that the program behaves as it did
// while recording.
bool inputScripted() { return scriptActive() || (session.active && session.header.scripted); }

bool replayingInput() { return current() != nullptr; }

bool inputLogged() { return matchLog.on || sessionLog.on || replayingInput(); }

// entry comes in with the kind asked for and goes out with the recorded answer. False leaves the
// read to the caller, who takes it live and logs it with recordRead.
bool replayRead(LogEntry& entry) {
  LogEntry next;
  Replay* replay = answering(next);
  if (replay == nullptr) return false;
  // The rest of a live read of the time is a poll.
  if (entry.kind == LogEntryKind::time && isPollEntry(next.kind)) {
    pollInputNoWait();
    // The poll may have used up or ended the replay, so the next entry has to be fetched afresh.
    replay = answering(next);
    if (replay == nullptr) return false;
  }
  const bool console =
      entry.kind == LogEntryKind::consoleChecks || entry.kind == LogEntryKind::consoleKeyWaiting;
  // The two kinds of console look answer each other, since the program cannot know beforehand
  // whether a key was waiting. The caller learns it from the kind in entry.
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
    // The caller made one check, not the whole run, and the logs being written must count it as
    // one.
    entry.value = 1;
  } else {
    replay->reader.take();
  }
  record(entry, replay == &resume);
  return true;
}

void recordRead(const LogEntry& entry) { record(entry, false); }

bool replayPoll() {
  pollFromResume = false;
  LogEntry next;
  Replay* replay = answering(next);
  if (replay == &session) {
    if (Display* display = activeDisplay()) display->poll(false);
  }
  // Applies the input entries up to the entry that closes the poll: for a key, a move and a poll,
  // one call pushes the key, moves the pointer and returns true. An idle run gives up one of its
  // polls per call. False means that nothing is left to replay and the poll must be made live.
  for (; replay != nullptr; replay = answering(next)) {
    if (next.kind == LogEntryKind::end && replay == &session) {
      replay->reader.take();
      // The session is over as recorded, so it is cleared first; endSessionReplay would otherwise
      // look for an end entry that has just been taken.
      session.active = false;
      endProgram(static_cast<int>(next.value));
    }
    if (!isPollEntry(next.kind)) {
      astray(*replay, LogEntryKind::poll, next);
      // Reached only after a resume was given up; the session below it, if there is one, answers
      // this poll instead.
      continue;
    }
    if (next.kind == LogEntryKind::key || next.kind == LogEntryKind::extendedKey ||
        next.kind == LogEntryKind::move || next.kind == LogEntryKind::buttons) {
      replay->reader.take();
      applyInput(next);
      continue;
    }
    if (next.kind == LogEntryKind::poll) {
      replay->reader.take();
    } else {
      takeOneOfRun(*replay, next);
    }
    pace(*replay, next);
    pollFromResume = replay == &resume;
    return true;
  }
  return false;
}

void recordPollEnd() {
  LogEntry entry{pollTookInput ? LogEntryKind::poll : LogEntryKind::idlePolls, 1};
  pollTookInput = false;
  if (matchLog.on) matchLog.writer.add(entry);
  // Leaves lastPaceMs alone during a resume, so the time spent there is added to the first session
  // poll after it.
  if (!sessionLog.on || pollFromResume) return;
  const long long now = steadyMilliseconds();
  // Bounded to one day, which also keeps the value within 32 bits.
  entry.ms = static_cast<uint32_t>(std::clamp(now - lastPaceMs, 0LL, 86400000LL));
  lastPaceMs = now;
  sessionLog.writer.add(entry);
  if (now - lastWriteMs >= writeIntervalMs) writeSessionLog();
}

void recordInput(LogEntryKind kind, int value, int x, int y) {
  pollTookInput = true;
  LogEntry entry{kind, static_cast<uint64_t>(value & 0xFF)};
  entry.x = x;
  entry.y = y;
  // resume.active is read now, not at the end of the poll, so that input applied by the resume
  // stays out of the session log.
  record(entry, resume.active);
}

bool replayDelayEnds() {
  LogEntry next;
  Replay* replay = answering(next);
  // A poll next in the log means that the delay was still running at this point: the caller goes
  // on polling and asks again. The delay thus ends after as many polls as were recorded, whatever
  // the clock says.
  if (replay != nullptr && isPollEntry(next.kind)) return false;
  if (replay != nullptr && next.kind == LogEntryKind::delayEnd) {
    replay->reader.take();
    record(next, replay == &resume);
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
  // The digest is compared before the entry is taken, so that a mismatch can be told apart from a
  // wrong kind of entry below.
  if (replay != nullptr && next.kind == LogEntryKind::check && next.value == digest) {
    replay->reader.take();
    record(entry, replay == &resume);
    // Ends the resume at its last checkpoint and not at the next read, so that the player has
    // control at once. The checkpoint is logged first, ahead of the release of the buttons.
    if (replay == &resume && resume.reader.atEnd()) endResume();
    return;
  }
  if (replay == &resume && next.kind == LogEntryKind::check) {
    resume.active = false;
    resumeFailure = "the game's state differs from the log's at a checkpoint";
  } else if (replay == &session && next.kind == LogEntryKind::check) {
    endReplay("went astray after byte " + std::to_string(replay->reader.position()) +
              " of the log: the game's state differs from the log's at a checkpoint");
  } else if (replay != nullptr) {
    astray(*replay, LogEntryKind::check, next);
  }
  recordRead(entry);
  // A session log is written at every turn too, so that a killed session keeps its turns.
  if (sessionLog.on) writeSessionLog();
}

void startMatchRecording(const std::string& state) {
  // The log holds only what is read from now on, so it can be replayed only from exactly this
  // state.
  matchState = state;
  matchLog.on = true;
  matchLog.writer = LogWriter(false);
}

void stopMatchRecording() {
  // A resume still running belongs to the match that is being dropped.
  resume = Replay{};
  matchLog.on = false;
  matchLog.writer = LogWriter(false);
  matchState.clear();
}

bool matchRecording() { return matchLog.on; }

std::string matchLogFile() {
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
  // A log without entries leaves nothing to replay, so the match is live from the start.
  resume.active = !resume.reader.atEnd();
  resumeFailure.clear();
}

bool resuming() { return resume.active; }

// Hands the reason over and clears it, so that each failure is reported once.
std::string takeResumeFailure() { return std::exchange(resumeFailure, std::string()); }

void resetRecording() {
  session = Replay{};
  resume = Replay{};
  resumeFailure.clear();
  // Closes the file as it stands, without the end entry that endSessionLog would add.
  if (sessionFile >= 0) close(sessionFile);
  sessionFile = -1;
  sessionLog = Recorder{};
  matchLog = Recorder{};
  matchState.clear();
  pollTookInput = pollFromResume = false;
  finalSnapshot.clear();
}
