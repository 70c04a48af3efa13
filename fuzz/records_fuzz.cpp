// Fuzzes the parsers of the options line and of the statistics and high score
// records; nothing here touches the disk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/devices/mouse.h"
#include "records/high_scores.h"
#include "records/scramble.h"
#include "records/statistics.h"
#include "settings/options_file.h"
#include "settings/settings.h"

namespace {

void check(bool condition) {
  // Aborts instead of asserting, so the checks stay active under NDEBUG.
  if (!condition) std::abort();
}

void fuzzOptionsLine(const std::string& line, bool mouse) {
  // The settings are globals that outlive one input; setting them here keeps a result from
  // depending on the line fuzzed before.
  playerName = "PLAYER";
  scoreLimit = 0;
  storedPointerShape = 0;
  pointerShape = 1;
  mousePresent = mouse;
  // Asked before the line is applied. A malformed line is applied too, but then only the
  // 19-character length of the line written back is checked.
  const bool wellFormed = optionsLineWellFormed(line);
  applyOptionsLine(line);
  check(optionsLine().size() == 19);
  if (!wellFormed) return;
  check(scoreLimit >= 0 && scoreLimit <= 999);
  // What a save writes reads back the same.
  const std::string saved = optionsLine();
  check(optionsLineWellFormed(saved));
  const int limit = scoreLimit;
  // A nonzero stored shape counts ahead of the current one, and the same rule is used after the
  // second reading. Without a mouse, a shape of 0 need not read back.
  const int pointer = storedPointerShape != 0 ? storedPointerShape : pointerShape;
  playerName = "PLAYER";
  scoreLimit = 0;
  storedPointerShape = 0;
  applyOptionsLine(saved);
  check(scoreLimit == limit);
  check((storedPointerShape != 0 ? storedPointerShape : pointerShape) == pointer ||
        (!mouse && pointer == 0));
}

void fuzzStatistics(const std::string& bytes) {
  for (const std::string& stored : splitStatsRecords(bytes)) {
    check(stored.size() >= 1 && stored.size() <= 29);
    const std::string text = unscrambleRecord(stored);
    check(text.size() == stored.size());
    const StatsNumbers numbers = readStatsNumbers(text);
    check(statsListingLine(text).size() >= 38);
    // Even a one-byte record must be written back at the full 29 characters.
    const std::string written = statsRecordText(text, numbers);
    check(written.size() == 29);
    check(statsRecordWellFormed(written));
  }
}

void fuzzHighScores(const std::string& bytes) {
  const HighScoreList list = readHighScoreList(bytes);
  check(list.entries.size() == 20);
  for (const std::string& entry : list.entries) check(entry.size() == 35);
  highScoresOldForm(bytes.substr(0, 35));
  // The first byte spans averages from -500 to 520, so both signs occur: byte 200 gives 300.
  const int average = bytes.empty() ? 1 : static_cast<unsigned char>(bytes[0]) * 4 - 500;
  const int place = placeInList(list.entries, average, 4, 49);
  check(place >= 0 && place <= 20);
  const std::string entry = highScoreEntry(average, bytes.substr(0, 12), average * 40, average,
                                           average, average > 0, average * 9, average, -average);
  check(entry.size() == 35);
}

void fuzzScrambling(std::string text) {
  for (char& c : text) {
    // The round trip is required for bytes 0 to 254 only, so 255 is replaced first.
    if (static_cast<unsigned char>(c) == 255) c = char(254);
  }
  check(unscrambleRecord(scrambleRecord(text)) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The parity of the length picks the mouse setting: 10 bytes run with a mouse, 11 without.
  fuzzOptionsLine(bytes.substr(0, 300), size % 2 == 0);
  fuzzStatistics(bytes);
  fuzzHighScores(bytes);
  fuzzScrambling(bytes.substr(0, 255));
  return 0;
}
