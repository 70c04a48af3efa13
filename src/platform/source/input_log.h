// The input log: what the program read from outside, entry by entry, in a compact form
// behind a header that names the build. The file is a row of chunks, each its length, its
// bytes and a CRC-32 chained from the chunk before, so that damage shows where it begins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The build the program is: its version and a hash of its sources (made at build time).
extern const char buildId[];

// A match's log, and the same file once the match has ended: its result, while the
// records take it.
enum class LogKind : uint8_t { session = 1, match = 2, matchEnd = 3 };

struct LogHeader {
  LogKind kind = LogKind::session;
  std::string build;
  bool timed = false;              // every poll carries the milliseconds since the one before
  bool mouseInstalled = true;      // session: CARDOMAT_MOUSE
  bool scripted = false;           // session: the input came from a script
  bool textInWindow = false;       // session: the text screen was drawn in the window
  std::vector<std::string> words;  // session: the command line
  std::string state;  // match: the game's state as the match began; matchEnd: its result
};

enum class LogEntryKind : uint8_t {
  poll = 1,           // a poll ends; it took the key, move and button entries before it
  idlePolls,          // value polls in a row that took nothing
  key,                // value: a key's code, as the display or the script gave it
  extendedKey,        // value: the scan code
  move,               // x, y: driver units
  buttons,            // value: the button bits
  time,               // value: hundredths of a second since midnight
  date,               // value: the date as yyyymmdd, x: the day of the week
  seed,               // value: the generator's seed
  delayEnd,           // a delay ends after the polls before it
  consoleChecks,      // value times the console had no key
  consoleKeyWaiting,  // the console had a key
  consoleKey,         // value: the console's key
  check,              // value: a digest of the game's state at one of its checkpoints
  end,                // value: the status the program ended with
};

struct LogEntry {
  LogEntryKind kind = LogEntryKind::poll;
  uint64_t value = 0;
  int x = 0, y = 0;
  uint32_t ms = 0;  // poll, idlePolls in a timed log: the milliseconds they took
};

// Entries into bytes. Idle polls in a row become one entry, and so do console checks.
class LogWriter {
 public:
  explicit LogWriter(bool timed) : timed_(timed) {}
  void add(const LogEntry& entry);
  // Everything so far but the keys, moves and buttons of a poll that has not ended.
  std::string complete() const;
  // The bytes written since the last call, but for a run of idle polls or console
  // checks that may go on.
  std::string takeFinished();
  bool empty() const { return done_.empty() && runCount_ == 0; }

 private:
  void endRun();
  void encode(const LogEntry& entry, std::string& out);

  bool timed_;
  std::string done_;
  std::size_t pollStart_ = 0;  // in done_: where the entries of the poll under way begin
  LogEntryKind runKind_ = LogEntryKind::idlePolls;
  uint64_t runCount_ = 0;
  uint64_t runMs_ = 0;
  int64_t lastX_ = 0, lastY_ = 0, lastTime_ = 0;
};

// Reads entries that readLog has checked.
class LogReader {
 public:
  LogReader() = default;
  LogReader(std::string entries, bool timed) : bytes_(std::move(entries)), timed_(timed) {}
  // The next entry without taking it; false at the end.
  bool peek(LogEntry& entry);
  void take();
  bool atEnd();
  // Bytes of entries read so far.
  std::size_t position() const { return at_; }

 private:
  std::string bytes_;
  bool timed_ = false;
  std::size_t at_ = 0;
  bool peeked_ = false;
  LogEntry next_;
  std::size_t nextAt_ = 0;
  int64_t lastX_ = 0, lastY_ = 0, lastTime_ = 0;
};

// The largest log a replay reads.
inline constexpr std::size_t maxLogBytes = 64 * 1024 * 1024;

// A file's first chunk: the header. Each further chunk continues the CRC of the one before.
std::string headerChunk(const LogHeader& header, uint32_t& crc);
std::string dataChunk(std::string_view entries, uint32_t& crc);
// A whole log: the header, then the entries in one chunk.
std::string logFile(const LogHeader& header, std::string_view entries);

// What a log file holds: its header and the entries of its intact chunks, which decode
// whole. False when it has no usable header. damagedAt is where damage begins (an entry
// that does not decode, a chunk whose CRC fails, a chunk cut short), or npos.
struct LogContents {
  LogHeader header;
  std::string entries;
  std::size_t damagedAt = std::string::npos;
};
bool readLog(std::string_view bytes, LogContents& contents, std::string& problem);

// The plain pieces the log is made of, for the state of a match as well.
void putVarint(std::string& out, uint64_t value);
void putSigned(std::string& out, int64_t value);
void putText(std::string& out, std::string_view text);
// Each false when the bytes end or hold no such value; at moves past what was read.
bool getVarint(std::string_view in, std::size_t& at, uint64_t& value);
bool getSigned(std::string_view in, std::size_t& at, int64_t& value);
bool getText(std::string_view in, std::size_t& at, std::size_t longest, std::string& text);
uint32_t crc32(std::string_view bytes, uint32_t crc = 0);
// FNV-1a, 64 bits: digests of the game's state.
uint64_t fnv1a(const void* data, std::size_t size, uint64_t hash = 0xcbf29ce484222325ULL);
