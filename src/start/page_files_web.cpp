// What the browser build's page asks of the game as it moves the game's files in and
// out (page.js): whether a file the player chose, put in /check/ under the game's name
// for it, is a well-formed file of the game, and whether a match is being played.
#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <string>

#include "play/match.h"
#include "records/game_files.h"

namespace {

constexpr std::size_t largestGameFile = 65536;

}  // namespace

extern "C" {

// which: the file's place in gameFileNames.
EMSCRIPTEN_KEEPALIVE int gameFileWellFormedOnPage(int which) {
  if (which < 0 || which >= int(std::size(gameFileNames))) return 0;
  const std::string name(gameFileNames[which]);
  std::ifstream in("/check/" + name, std::ios::binary);
  if (!in) return 0;
  std::string bytes;
  bytes.resize(largestGameFile + 1);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(in.gcount()));
  if (bytes.size() > largestGameFile) return 0;
  return gameFileWellFormed(name, bytes) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int matchUnderWayOnPage() { return matchUnderWay ? 1 : 0; }

}  // extern "C"
