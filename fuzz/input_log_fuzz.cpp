// Fuzzes the input log's reader, the start state of a match's log and the silent
// replay of its entries; nothing here touches the disk. The bytes are tried as a file,
// and framed as one (a right CRC) so that the entries and the state are reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/source/input_log.h"
#include "platform/source/recording.h"
#include "play/match_log.h"
#include "settings/settings.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// Every entry decodes, and the reader ends where the entries do.
void readEveryEntry(const LogContents& log) {
  LogReader reader(log.entries, log.header.timed);
  for (LogEntry entry; reader.peek(entry); reader.take()) {
    check(entry.kind >= LogEntryKind::poll && entry.kind <= LogEntryKind::end);
  }
  check(reader.position() == log.entries.size());
}

// A run of idle polls or console checks replays one by one, as often as it was recorded; a
// run of up to 2^40 is sound in a log, but would keep one input running for days here.
bool runsAreShort(const LogContents& log) {
  LogReader reader(log.entries, log.header.timed);
  for (LogEntry entry; reader.peek(entry); reader.take()) {
    const bool run =
        entry.kind == LogEntryKind::idlePolls || entry.kind == LogEntryKind::consoleChecks;
    if (run && entry.value > 4096) return false;
  }
  return true;
}

// The program's reads in the order the bytes pick, until the resumed match's log is
// used up or goes astray; a replay must answer each or stop, never crash.
void replaySilently(const LogContents& log, const std::string& order) {
  // The logs over a source that takes no input: no display, clock or terminal is read.
  InputSource& source = loggedSource();
  startMatchRecording(log.header.state);
  startResume(log);
  for (std::size_t i = 0; resuming() && i < 4 * log.entries.size() + 16; ++i) {
    LogEntry read{LogEntryKind::time};
    switch (order.empty() ? 0 : order[i % order.size()] & 7) {
      case 0: source.poll(false); break;
      case 1: source.read(read); break;
      case 2: read.kind = LogEntryKind::seed, source.read(read); break;
      case 3: read.kind = LogEntryKind::date, source.read(read); break;
      case 4: source.delay(10); break;
      case 5: checkpoint(uint64_t(i)); break;
      case 6: read.kind = LogEntryKind::consoleChecks, source.read(read); break;
      default: read.kind = LogEntryKind::consoleKey, source.read(read); break;
    }
  }
  takeResumeFailure();
  check(!matchLogFile().empty());
  stopMatchRecording();
  clearKeyBuffer();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // A start state may name another player, whose record a resume loads: not from the disk.
  noDisk = true;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  LogContents log;
  std::string problem;
  if (readLog(bytes, log, problem)) {
    readEveryEntry(log);
  } else {
    check(!problem.empty());
  }
  if (size < 3) return 0;
  // Framed: a flag byte, the state's length, the state (or the program's own), then the entries.
  LogHeader header;
  header.kind = (data[0] & 1) != 0 ? LogKind::match : LogKind::session;
  header.timed = (data[0] & 2) != 0;
  header.build = buildId;
  const std::size_t stateLength = std::min<std::size_t>(data[1], size - 2);
  startMouseModule();
  header.state = (data[0] & 4) != 0 ? matchStartState() : bytes.substr(2, stateLength);
  const std::string entries = bytes.substr(2 + stateLength);
  check(readLog(logFile(header, entries), log, problem));
  readEveryEntry(log);
  if (header.kind != LogKind::match) return 0;
  std::string why;
  if (resumeMatchStartState(log.header.state, why)) {
    check(mouseDriver.x >= mouseDriver.minX && mouseDriver.x <= mouseDriver.maxX);
  } else {
    check(!why.empty());
  }
  if (runsAreShort(log)) replaySilently(log, entries);
  resetRecording();
  return 0;
}
