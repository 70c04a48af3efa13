/*
 * Turns a text script into a queue of steps and feeds them to the keyboard and pointer as the
 * program polls, with virtual time in place of real time. The whole script is parsed before
 * startScript fills the queue and starts the clock, so a bad line leaves nothing running. From
 * then on scriptPoll drives everything: it lets a running wait pass first, then takes steps from
 * the front of the queue. Once the queue is empty a last second of polls passes, and the run ends
 * with an exit status or, when scriptEndThrows is set, an exception.
 */
#include "platform/source/script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/host/environment.h"
#include "platform/host/system.h"
#include "platform/source/virtual_clock.h"
#include "platform/video/graphics.h"

namespace {

// While false, scriptPoll returns at once and does not even move the virtual clock.
bool active = false;
bool observed = true;  // the program has polled since the last step
std::deque<ScriptStep> queue;
// Cleared by startScript and queueSteps, so steps added late get a closing second of their own.
bool endGraceGiven = false;  // the second of polls after the last step

// A text for a message: control bytes, bytes above 126, quotes and backslashes escaped.
std::string escapedText(const std::string& text) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    // A plain char may be negative for bytes above 127, and the shift below would then index
    // outside hex.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += c;
    } else if (byte >= 32 && byte <= 126) {
      out += c;
    } else {
      out += "\\x";
      // Byte 10 gives \x0a: 10 >> 4 is 0, and 10 & 15 is 10, the digit a.
      out += hex[byte >> 4];
      out += hex[byte & 15];
    }
  }
  return out;
}

// A snapshot that cannot be written ends the run: a test would compare a picture that is not there.
void checkSnapshot(const std::string& path) {
  if (writeSnapshot(path)) return;
  std::cerr << "crdmtcga: cannot write the snapshot \"" << escapedText(path) << "\"\n";
  // Comes after the message because path may belong to the front step of the queue, which
  // stopScript destroys.
  stopScript();
  if (scriptEndThrows) throw ScriptEnded{};
  endProgram(snapshotFailedStatus);
}

void apply(const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::key: pushKey(static_cast<unsigned char>(step.code)); break;
    case ScriptStep::extendedKey: pushExtendedKey(static_cast<unsigned char>(step.code)); break;
    case ScriptStep::move: driverMoveTo(step.x, step.y); break;
    // Adds to the buttons already held: left (1) followed by right (2) holds 3.
    case ScriptStep::buttonDown: driverSetButtons(mouseDriver.held | step.code); break;
    case ScriptStep::buttonUp: driverSetButtons(0); break;
    // Only sets the end of the wait and returns; the polls that follow run it off in scriptPoll.
    case ScriptStep::wait: startVirtualWait(1000LL * step.seconds); break;
    case ScriptStep::snapshot: checkSnapshot(step.path); break;
  }
}

// A final snapshot that cannot be written ends the run with snapshotFailedStatus, before
// scriptEndStatus is reached.
[[noreturn]] void endOfScript() {
  if (!finalSnapshotPath.empty()) checkSnapshot(finalSnapshotPath);
  stopScript();
  if (scriptEndThrows) throw ScriptEnded{};
  endProgram(scriptEndStatus);
}

// A used-up script ends a second of polls later, so that the program acts on its last
// step even when the poll that took it is not the program's last.
void endASecondLater() {
  if (!endGraceGiven) {
    endGraceGiven = true;
    // In strides, each poll moves the clock 1 + 20 ms, so the second lasts 48 polls if nothing
    // else moves it. Without strides the ninth poll that follows no time read would jump to the
    // end.
    startVirtualWait(1000, true);
    return;
  }
  endOfScript();
}

// Names in the tables must be lower case, since lookUp lowers the script's word before it
// compares.
struct NamedCode {
  const char* name;
  int code;
};

constexpr NamedCode keyNames[] = {{"enter", 13}, {"esc", 27}, {"escape", 27},
                                  {"space", 32}, {"tab", 9},  {"backspace", 8}};
constexpr NamedCode extendedNames[] = {{"up", 72},   {"down", 80}, {"left", 75}, {"right", 77},
                                       {"home", 71}, {"end", 79},  {"pgup", 73}, {"pgdn", 81},
                                       {"ins", 82},  {"del", 83},  {"f1", 59},   {"f2", 60},
                                       {"f3", 61},   {"f4", 62},   {"f5", 63},   {"f6", 64},
                                       {"f7", 65},   {"f8", 66},   {"f9", 67},   {"f10", 68}};
constexpr NamedCode buttonNames[] = {{"left", 1}, {"right", 2}, {"middle", 4}, {"both", 3}};

template <std::size_t N>
bool lookUp(const NamedCode (&table)[N], std::string word, int& code) {
  for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedCode& entry : table) {
    if (word == entry.name) {
      code = entry.code;
      return true;
    }
  }
  return false;
}

// Takes decimal digits only, so -5 and 1.5 fail. A number out of range is still stored in value,
// which counts only when the result is true.
bool parseNumber(const std::string& word, int low, int high, int& value) {
  // Six digits, at most 999999, keep atoi within int; leading zeros count towards the six.
  if (word.empty() || word.size() > 6) return false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  value = std::atoi(word.c_str());
  return value >= low && value <= high;
}

// A missing word means the left button: "click 10 20" has two words, so at = 2 is past the end and
// bits stays 1.
bool parseButton(const std::vector<std::string>& words, std::size_t at, int& bits) {
  bits = 1;
  return words.size() <= at || lookUp(buttonNames, words[at], bits);
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string withoutTrailingBlanks(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// On false, steps may already hold part of the line: a click with a bad button has added its move.
// The caller puts the line number before why.
bool parseLine(const std::string& line, std::vector<ScriptStep>& steps, std::string& why) {
  std::istringstream in(line);
  std::string verb;
  // A blank line has no verb to read and passes, as does one whose first word starts with #.
  if (!(in >> verb) || verb[0] == '#') return true;
  std::string text;
  // The blanks after the verb are skipped, so a text step cannot begin with one. A verb alone
  // leaves text empty.
  std::getline(in >> std::ws, text);
  // Trailing blanks are no word; only a text step keeps them as keys.
  const std::string rest = withoutTrailingBlanks(text);
  const std::vector<std::string> words = wordsOf(rest);
  int x = 0, y = 0;
  if (verb == "key") {
    // Tested before the numbers: "key 5" sends the character 5, code 53, while "key 13" sends
    // Enter.
    if (rest.size() == 1) {
      steps.push_back({.kind = ScriptStep::key, .code = static_cast<unsigned char>(rest[0])});
    } else if (lookUp(keyNames, rest, x) || parseNumber(rest, 0, 255, x)) {
      steps.push_back({.kind = ScriptStep::key, .code = x});
    } else {
      why = "a key is one character, a name (enter, esc, space, tab, backspace) or a code 0..255";
      return false;
    }
  } else if (verb == "text") {
    for (char c : text) {
      steps.push_back({.kind = ScriptStep::key, .code = static_cast<unsigned char>(c)});
    }
  } else if (verb == "ext") {
    // No single-character case here: "ext 9" is scan code 9.
    if (!lookUp(extendedNames, rest, x) && !parseNumber(rest, 0, 255, x)) {
      why =
          "an extended key is a name (up, down, left, right, home, end, pgup, pgdn, ins, del, "
          "f1..f10) or a scan code 0..255";
      return false;
    }
    steps.push_back({.kind = ScriptStep::extendedKey, .code = x});
  } else if (verb == "move" || verb == "click") {
    const std::size_t most = verb == "click" ? 3 : 2;
    // The count is tested first, so that words[0] and words[1] exist when they are read.
    if (words.size() < 2 || words.size() > most || !parseNumber(words[0], 0, 639, x) ||
        !parseNumber(words[1], 0, 199, y)) {
      why = verb + " takes x 0..639 and y 0..199 in driver units" +
            (verb == "click" ? ", then a button or nothing" : ", and nothing after them");
      return false;
    }
    // "click 10 20 right" makes three steps: the move, button down with 2, button up. Each is
    // applied in a poll of its own, so the program can see the press before the release.
    steps.push_back({.kind = ScriptStep::move, .x = x, .y = y});
    if (verb == "click") {
      int bits = 1;
      if (!parseButton(words, 2, bits)) {
        why = "a button is left, right, middle or both";
        return false;
      }
      steps.push_back({.kind = ScriptStep::buttonDown, .code = bits});
      steps.push_back({.kind = ScriptStep::buttonUp});
    }
  } else if (verb == "down") {
    int bits = 1;
    if (words.size() > 1 || !parseButton(words, 0, bits)) {
      why = "a button is left, right, middle or both";
      return false;
    }
    steps.push_back({.kind = ScriptStep::buttonDown, .code = bits});
  } else if (verb == "up") {
    if (!words.empty()) {
      why = "up takes nothing after it";
      return false;
    }
    steps.push_back({.kind = ScriptStep::buttonUp});
  } else if (verb == "wait") {
    // The longest wait is one day. A wait of 0 is accepted and is over at the next poll.
    if (!parseNumber(rest, 0, 86400, x)) {
      why = "wait takes a number of seconds";
      return false;
    }
    steps.push_back({.kind = ScriptStep::wait, .seconds = x});
  } else if (verb == "snapshot") {
    if (rest.empty()) {
      why = "snapshot takes a file name";
      return false;
    }
    // The name is the whole rest of the line, so it may contain blanks.
    steps.push_back({.kind = ScriptStep::snapshot, .path = rest});
  } else {
    why = "unknown step \"" + escapedText(verb) + "\"";
    return false;
  }
  return true;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // With CR LF line ends getline leaves the CR, which a text step would send as an Enter key.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.size() > maxScriptLine) {
      error = where + "longer than " + std::to_string(maxScriptLine) + " bytes: \"" +
              escapedText(line.substr(0, 40)) + "...\"";
      return false;
    }
    std::string why;
    if (!parseLine(line, steps, why)) {
      error = where + why + ": \"" + escapedText(line) + "\"";
      return false;
    }
    // Checked after each line, which adds fewer than maxScriptLine steps, so the list overshoots
    // the limit by less than that.
    if (steps.size() > maxScriptSteps) {
      error = where + "more than " + std::to_string(maxScriptSteps) + " steps";
      return false;
    }
  }
  return true;
}

void startScript(const std::vector<ScriptStep>& steps, unsigned long long seed) {
  queue.assign(steps.begin(), steps.end());
  active = true;
  // Lets the very first poll apply a step.
  observed = true;
  endGraceGiven = false;
  startVirtualClock(seed);
}

// Does not start a script: with none active the steps lie unused, and startScript replaces them.
void queueSteps(const std::vector<ScriptStep>& steps) {
  queue.insert(queue.end(), steps.begin(), steps.end());
  endGraceGiven = false;
}

// Also ends a running wait, through the clock; the hooks and finalSnapshotPath stay until
// resetScript.
void stopScript() {
  active = false;
  queue.clear();
  stopVirtualClock();
}

void resetScript() {
  stopScript();
  scriptEndThrows = false;
  scriptRunsDry = nullptr;
  finalSnapshotPath.clear();
  resetVirtualClock();
}

bool scriptActive() { return active; }

int stepsLeft() { return static_cast<int>(queue.size()); }

void scriptPoll() {
  if (!active) return;
  // Called on every poll of an active script, as it also moves the clock on by 1 ms when no wait
  // runs.
  if (pollVirtualClock()) return;  // a wait runs
  // The poll after an input step applies nothing. With keys a and b queued, poll 1 gives a, poll 2
  // passes, and poll 3 gives b.
  if (!observed) {
    observed = true;
    return;
  }
  // Asked before the queue is tested, so steps it adds are used in this same poll.
  if (queue.empty() && scriptRunsDry != nullptr) scriptRunsDry();
  // Snapshots cost no poll: all those at the front are written, then the step behind them is
  // applied.
  while (!queue.empty() && queue.front().kind == ScriptStep::snapshot) {
    apply(queue.front());
    queue.pop_front();
  }
  if (queue.empty()) {
    endASecondLater();
    return;
  }
  // A copy, because pop_front destroys the element.
  ScriptStep step = queue.front();
  queue.pop_front();
  apply(step);
  // A wait has nothing for the program to see.
  observed = step.kind == ScriptStep::wait;
}

bool startScriptFromEnvironment(std::string& error) {
  const Environment& settings = environment();
  if (settings.input.empty()) return true;
  const char* path = settings.input.c_str();
  struct stat st {};
  // Tested separately because a stream may open a directory and fail only on reading, which would
  // pass for an empty script.
  if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
    error = "the input script \"" + escapedText(path) + "\" is a directory";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the input script \"" + escapedText(path) + "\"";
    return false;
  }
  // Read in pieces up to the limit, so that an endless input is never stored.
  std::string text;
  char chunk[65536];
  // The last piece is usually short and sets the stream's fail state, so the byte count decides
  // whether to go on.
  while (text.size() <= maxScriptBytes && in.read(chunk, sizeof chunk).gcount() > 0) {
    text.append(chunk, std::size_t(in.gcount()));
  }
  if (text.size() > maxScriptBytes) {
    error = "the input script \"" + escapedText(path) + "\" is larger than " +
            std::to_string(maxScriptBytes / (1024 * 1024)) + " MiB";
    return false;
  }
  std::vector<ScriptStep> steps;
  std::string why;
  if (!parseScript(text, steps, why)) {
    // append, not "\"" + escapedText(...): g++ 12 warns wrongly of overlap on the latter at -O3
    error = std::string("\"").append(escapedText(path)) + "\": " + why;
    return false;
  }
  finalSnapshotPath = settings.snapshot;
  if (!settings.date.empty()) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(settings.date.c_str(), "%d-%d-%d", &y, &m, &d) == 3 &&
        calendarHasDate(y, m, d)) {
      // Set before startScript, which starts the clock's time of day but leaves the date alone.
      setVirtualDate(y, m, d);
    }
  }
  startScript(steps, settings.seed);
  return true;
}
