/*
 * Turns recorded entries into a compact byte log and back. A file is a row of chunks, each a
 * length, a payload and a CRC that carries on from the chunk before; the first payload is the
 * header and the others hold entries. LogWriter packs entries as they come, merging runs of idle
 * polls or console checks and writing moves and times as differences. readLog checks a file and
 * keeps its entries up to the first damage, and LogReader steps through such entries. Both sides
 * must go through them in the same order from the first, since each difference needs the value
 * before it.
 */
#include "platform/source/input_log.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::string_view magic = "CRDMTLOG";
constexpr uint8_t formatVersion = 1;

// Flags of the header.
constexpr uint8_t timedFlag = 1, mouseFlag = 2, scriptedFlag = 4, textWindowFlag = 8;

// These limits are checked before memory is taken, so a damaged count or length cannot ask for a
// huge block.
constexpr std::size_t longestBuild = 256;
constexpr std::size_t mostWords = 64;
constexpr std::size_t longestWord = 4096;

// What a decoded entry may hold: enough for every real value, small enough that no
// arithmetic on it overflows.
constexpr uint64_t mostInARun = uint64_t(1) << 40;
constexpr int64_t farthestMove = 1 << 20;
// A leap second reads as second 60 of the day's last minute.
constexpr uint64_t lastHundredth = 24ULL * 60 * 60 * 100 + 100;

// Folds the sign into the lowest bit so that small numbers of either sign take few bytes: 0, -1,
// 1, -2 become 0, 1, 2, 3.
uint64_t zigzag(int64_t value) {
  return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}

int64_t unzigzag(uint64_t value) {
  return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

bool getByte(std::string_view in, std::size_t& at, uint64_t& value) {
  if (at >= in.size()) return false;
  value = static_cast<unsigned char>(in[at++]);
  return true;
}

// The decoder's state: moves and times are written as differences from the last ones.
struct DeltaState {
  int64_t x = 0, y = 0, time = 0;
};

bool isRun(LogEntryKind kind) {
  return kind == LogEntryKind::idlePolls || kind == LogEntryKind::consoleChecks;
}

// Reads what follows the tag byte of entry.kind, field for field as LogWriter::encode writes it.
// When it fails, at and state may already have moved, so a caller must give copies or stop there.
bool decodeBody(std::string_view in, std::size_t& at, bool timed, DeltaState& state,
                LogEntry& entry) {
  uint64_t a = 0, b = 0;
  int64_t dx = 0, dy = 0;
  switch (entry.kind) {
    case LogEntryKind::idlePolls:
      if (!getVarint(in, at, entry.value) || entry.value == 0 || entry.value > mostInARun) {
        return false;
      }
      [[fallthrough]];
    case LogEntryKind::poll:
      if (!timed) return true;
      if (!getVarint(in, at, a) || a > UINT32_MAX) return false;
      entry.ms = static_cast<uint32_t>(a);
      return true;
    case LogEntryKind::key:
    case LogEntryKind::extendedKey:
    case LogEntryKind::buttons:
    case LogEntryKind::consoleKey: return getByte(in, at, entry.value);
    case LogEntryKind::move:
      if (!getSigned(in, at, dx) || !getSigned(in, at, dy)) return false;
      // Two positions within farthestMove on either side differ by at most twice that, 2097152.
      // Checking the difference before the addition keeps the sum from overflowing.
      if (dx < -2 * farthestMove || dx > 2 * farthestMove || dy < -2 * farthestMove ||
          dy > 2 * farthestMove) {
        return false;
      }
      state.x += dx;
      state.y += dy;
      if (state.x < -farthestMove || state.x > farthestMove || state.y < -farthestMove ||
          state.y > farthestMove) {
        return false;
      }
      entry.x = static_cast<int>(state.x);
      entry.y = static_cast<int>(state.y);
      return true;
    case LogEntryKind::time:
      if (!getSigned(in, at, dx) || dx <= -int64_t(lastHundredth) || dx >= int64_t(lastHundredth)) {
        return false;
      }
      state.time += dx;
      if (state.time < 0 || state.time >= int64_t(lastHundredth)) return false;
      entry.value = static_cast<uint64_t>(state.time);
      return true;
    case LogEntryKind::date:
      if (!getVarint(in, at, a) || !getByte(in, at, b)) return false;
      // The date is one number, year * 10000 + month * 100 + day: 19940307 gives month 3 and day
      // 7. b is the day of the week, 0 to 6.
      if (a < 10101 || a > 99991231 || a / 100 % 100 < 1 || a / 100 % 100 > 12 || a % 100 < 1 ||
          a % 100 > 31 || b > 6) {
        return false;
      }
      entry.value = a;
      entry.x = static_cast<int>(b);
      return true;
    case LogEntryKind::seed: return getVarint(in, at, entry.value);
    case LogEntryKind::consoleChecks:
      return getVarint(in, at, entry.value) && entry.value > 0 && entry.value <= mostInARun;
    case LogEntryKind::delayEnd:
    case LogEntryKind::consoleKeyWaiting: return true;
    case LogEntryKind::check:
      // Eight bytes, the lowest first, so the loop shifts them in from the last one.
      if (in.size() - at < 8) return false;
      entry.value = 0;
      for (int i = 7; i >= 0; --i) {
        entry.value = entry.value << 8 | static_cast<unsigned char>(in[at + std::size_t(i)]);
      }
      at += 8;
      return true;
    case LogEntryKind::end: return getVarint(in, at, entry.value) && entry.value <= 255;
  }
  return false;
}

bool decodeEntry(std::string_view in, std::size_t& at, bool timed, DeltaState& state,
                 LogEntry& entry) {
  uint64_t tag = 0;
  if (!getByte(in, at, tag) || tag < uint64_t(LogEntryKind::poll) ||
      tag > uint64_t(LogEntryKind::end)) {
    return false;
  }
  entry = LogEntry{static_cast<LogEntryKind>(tag)};
  return decodeBody(in, at, timed, state, entry);
}

// How many bytes of a chunk's entries decode whole, continuing the state of the chunks before.
std::size_t decodableLength(std::string_view entries, bool timed, DeltaState& state) {
  std::size_t at = 0;
  LogEntry entry;
  while (at < entries.size()) {
    std::size_t next = at;
    if (!decodeEntry(entries, next, timed, state, entry)) return at;
    at = next;
  }
  return at;
}

bool readHeader(std::string_view payload, LogHeader& header, std::string& problem) {
  problem = "it is no log of this game";
  if (payload.substr(0, magic.size()) != magic) return false;
  std::size_t at = magic.size();
  uint64_t version = 0, kind = 0, flags = 0;
  if (!getByte(payload, at, version) || !getByte(payload, at, kind) ||
      !getByte(payload, at, flags)) {
    return false;
  }
  if (version != formatVersion) {
    problem = "it is a log of another form";
    return false;
  }
  if (kind != uint64_t(LogKind::session) && kind != uint64_t(LogKind::match) &&
      kind != uint64_t(LogKind::matchEnd)) {
    return false;
  }
  header.kind = static_cast<LogKind>(kind);
  header.timed = (flags & timedFlag) != 0;
  header.mouseInstalled = (flags & mouseFlag) != 0;
  header.scripted = (flags & scriptedFlag) != 0;
  header.textInWindow = (flags & textWindowFlag) != 0;
  problem = "its header is damaged";
  if (!getText(payload, at, longestBuild, header.build)) return false;
  if (header.kind == LogKind::session) {
    uint64_t count = 0;
    if (!getVarint(payload, at, count) || count > mostWords) return false;
    header.words.resize(count);
    for (std::string& word : header.words) {
      if (!getText(payload, at, longestWord, word)) return false;
    }
  } else if (!getText(payload, at, maxLogBytes, header.state)) {
    return false;
  }
  if (at != payload.size()) return false;
  problem.clear();
  return true;
}

// The chunk at `at`: its payload when it is whole and its CRC continues crc.
bool readChunk(std::string_view bytes, std::size_t& at, uint32_t& crc, std::string_view& payload) {
  uint64_t length = 0;
  std::size_t next = at;
  // The order of the tests matters: only once length fits in the rest can the second subtraction
  // not wrap below zero. at and crc change on success alone, so a caller still knows where the bad
  // chunk starts.
  if (!getVarint(bytes, next, length) || length == 0 || length > bytes.size() - next ||
      bytes.size() - next - length < 4) {
    return false;
  }
  payload = bytes.substr(next, length);
  next += length;
  uint32_t stored = 0;
  for (int i = 3; i >= 0; --i) {
    stored = stored << 8 | static_cast<unsigned char>(bytes[next + std::size_t(i)]);
  }
  const uint32_t computed = crc32(payload, crc);
  if (stored != computed) return false;
  crc = computed;
  at = next + 4;
  return true;
}

// crc comes in as the value of the chunk before and goes out as this one's, written lowest byte
// first.
std::string chunk(std::string_view payload, uint32_t& crc) {
  std::string out;
  putVarint(out, payload.size());
  out.append(payload);
  crc = crc32(payload, crc);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(crc >> (8 * i)));
  return out;
}

}  // namespace

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
void putVarint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

void putSigned(std::string& out, int64_t value) { putVarint(out, zigzag(value)); }

void putText(std::string& out, std::string_view text) {
  putVarint(out, text.size());
  out.append(text);
}

// Ten bytes at most. The tenth stands at shift 63, where one bit is left of the 64, so it may be
// only 0 or 1. On failure at may have moved past the bytes read.
bool getVarint(std::string_view in, std::size_t& at, uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= in.size()) return false;
    const auto byte = static_cast<unsigned char>(in[at++]);
    if (shift == 63 && byte > 1) return false;
    value |= uint64_t(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return true;
  }
  return false;
}

bool getSigned(std::string_view in, std::size_t& at, int64_t& value) {
  uint64_t raw = 0;
  if (!getVarint(in, at, raw)) return false;
  value = unzigzag(raw);
  return true;
}

bool getText(std::string_view in, std::size_t& at, std::size_t longest, std::string& text) {
  uint64_t length = 0;
  if (!getVarint(in, at, length) || length > longest || length > in.size() - at) return false;
  text.assign(in.substr(at, length));
  at += length;
  return true;
}

// The two inversions make calls chain: the CRC of one piece given as crc for the next yields the
// CRC of both joined, and 0 starts afresh. readChunk relies on this to notice a chunk that is
// missing or out of its place.
uint32_t crc32(std::string_view bytes, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (char c : bytes) crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint64_t fnv1a(const void* data, std::size_t size, uint64_t hash) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
  return hash;
}

void LogWriter::add(const LogEntry& entry) {
  if (isRun(entry.kind)) {
    if (runCount_ > 0 && runKind_ != entry.kind) endRun();
    runKind_ = entry.kind;
    // An idlePolls entry counts as one poll whatever its value, while consoleChecks adds its
    // value.
    runCount_ += entry.kind == LogEntryKind::idlePolls ? 1 : entry.value;
    // A run of idle polls longer than the pace can hold is two runs.
    runMs_ += entry.ms;
    // The time limit lies 86400000 ms under the 32-bit maximum, so a further poll of up to a day
    // still fits.
    if (runMs_ > UINT32_MAX - 86400000ULL || runCount_ >= mostInARun - 1) endRun();
    return;
  }
  endRun();
  encode(entry, done_);
  // Keys, moves and buttons belong to a poll that has not ended, so the mark stays before them
  // until a later entry, such as the poll's own, moves it past.
  if (entry.kind != LogEntryKind::key && entry.kind != LogEntryKind::extendedKey &&
      entry.kind != LogEntryKind::move && entry.kind != LogEntryKind::buttons) {
    pollStart_ = done_.size();
  }
}

// A poll that took something cannot join a run: idle polls are the polls that took nothing.
void LogWriter::endRun() {
  if (runCount_ == 0) return;
  LogEntry run{runKind_, runCount_};
  run.ms = static_cast<uint32_t>(runMs_);
  runCount_ = runMs_ = 0;
  encode(run, done_);
  pollStart_ = done_.size();
}

// Gives the log up to the mark plus the open run, written into the copy as encode would write it.
// The writer itself is unchanged, so the run can go on growing. Input of an unfinished poll is
// left out.
std::string LogWriter::complete() const {
  std::string out = done_.substr(0, pollStart_);
  if (runCount_ > 0) {
    out.push_back(static_cast<char>(runKind_));
    putVarint(out, runCount_);
    if (timed_ && runKind_ == LogEntryKind::idlePolls) putVarint(out, runMs_);
  }
  return out;
}

// Hands over the encoded bytes; an open run stays behind and comes with a later call. The last
// position and time are kept, so the next chunk's differences go on from this one.
std::string LogWriter::takeFinished() {
  pollStart_ = 0;
  return std::exchange(done_, std::string());
}

// Must be called once for each entry written and in order, since moves and times change the last
// values.
void LogWriter::encode(const LogEntry& entry, std::string& out) {
  out.push_back(static_cast<char>(entry.kind));
  switch (entry.kind) {
    case LogEntryKind::idlePolls: putVarint(out, entry.value); [[fallthrough]];
    case LogEntryKind::poll:
      if (timed_) putVarint(out, entry.ms);
      break;
    case LogEntryKind::key:
    case LogEntryKind::extendedKey:
    case LogEntryKind::buttons:
    case LogEntryKind::consoleKey: out.push_back(static_cast<char>(entry.value)); break;
    case LogEntryKind::move:
      // From (100, 50) to (97, 50) this writes -3 and 0, one byte each, 5 and 0.
      putSigned(out, entry.x - lastX_);
      putSigned(out, entry.y - lastY_);
      lastX_ = entry.x;
      lastY_ = entry.y;
      break;
    case LogEntryKind::time:
      putSigned(out, static_cast<int64_t>(entry.value) - lastTime_);
      lastTime_ = static_cast<int64_t>(entry.value);
      break;
    case LogEntryKind::date:
      putVarint(out, entry.value);
      out.push_back(static_cast<char>(entry.x));
      break;
    case LogEntryKind::seed:
    case LogEntryKind::consoleChecks:
    case LogEntryKind::end: putVarint(out, entry.value); break;
    case LogEntryKind::check:
      for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(entry.value >> (8 * i)));
      break;
    case LogEntryKind::delayEnd:
    case LogEntryKind::consoleKeyWaiting: break;
  }
}

// Decodes the next entry once and keeps it, so repeated calls give the same one. The differences
// are added to a copy; the reader's last position and time change only in take.
bool LogReader::peek(LogEntry& entry) {
  if (!peeked_) {
    if (at_ >= bytes_.size()) return false;
    nextAt_ = at_;
    DeltaState state{lastX_, lastY_, lastTime_};
    if (!decodeEntry(bytes_, nextAt_, timed_, state, next_)) {
      at_ = bytes_.size();  // readLog let no such entry through
      return false;
    }
    peeked_ = true;
  }
  entry = next_;
  return true;
}

void LogReader::take() {
  LogEntry entry;
  if (!peek(entry)) return;
  if (entry.kind == LogEntryKind::move) {
    lastX_ = entry.x;
    lastY_ = entry.y;
  } else if (entry.kind == LogEntryKind::time) {
    lastTime_ = static_cast<int64_t>(entry.value);
  }
  at_ = nextAt_;
  peeked_ = false;
}

bool LogReader::atEnd() {
  LogEntry entry;
  return !peek(entry);
}

std::string headerChunk(const LogHeader& header, uint32_t& crc) {
  std::string payload(magic);
  payload.push_back(static_cast<char>(formatVersion));
  payload.push_back(static_cast<char>(header.kind));
  payload.push_back(static_cast<char>(
      (header.timed ? timedFlag : 0) | (header.mouseInstalled ? mouseFlag : 0) |
      (header.scripted ? scriptedFlag : 0) | (header.textInWindow ? textWindowFlag : 0)));
  putText(payload, header.build);
  if (header.kind == LogKind::session) {
    putVarint(payload, header.words.size());
    for (const std::string& word : header.words) putText(payload, word);
  } else {
    putText(payload, header.state);
  }
  // The chain of CRCs starts here; the value left in crc has to be given to dataChunk for the
  // chunk that follows.
  crc = 0;
  return chunk(payload, crc);
}

std::string dataChunk(std::string_view entries, uint32_t& crc) { return chunk(entries, crc); }

std::string logFile(const LogHeader& header, std::string_view entries) {
  uint32_t crc = 0;
  std::string file = headerChunk(header, crc);
  // No chunk for no entries: readChunk refuses a length of 0 as damage.
  if (!entries.empty()) file += dataChunk(entries, crc);
  return file;
}

// False only when the header chunk is bad. Damage further on still gives true, with damagedAt at
// the start of the bad chunk and entries holding what decoded up to the damage.
bool readLog(std::string_view bytes, LogContents& contents, std::string& problem) {
  contents = LogContents{};
  std::size_t at = 0;
  uint32_t crc = 0;
  std::string_view payload;
  if (!readChunk(bytes, at, crc, payload)) {
    uint64_t length = 0;
    std::size_t start = 0;
    const bool named =
        getVarint(bytes, start, length) && bytes.substr(start, magic.size()) == magic;
    problem = named ? "its header is damaged or cut short" : "it is no log of this game";
    return false;
  }
  if (!readHeader(payload, contents.header, problem)) return false;
  // One state for all chunks, since differences run on across their borders.
  DeltaState state;
  while (at < bytes.size()) {
    const std::size_t chunkStart = at;
    if (!readChunk(bytes, at, crc, payload)) {
      contents.damagedAt = chunkStart;
      break;
    }
    // Chunks end between entries: an entry cut at a chunk's end is damage.
    const std::size_t whole = decodableLength(payload, contents.header.timed, state);
    contents.entries.append(payload.substr(0, whole));
    if (whole != payload.size()) {
      contents.damagedAt = chunkStart;
      break;
    }
  }
  problem.clear();
  return true;
}
