/*
 * Feeds the program prepared input steps in place of a player and keeps a virtual clock and
 * calendar beside them. Script text is parsed line by line into steps, startScript puts them in
 * the queue, and scriptPoll, called at each poll, moves the clock and hands over at most one step
 * the program can notice. After such a step one poll brings nothing, so the program can react
 * before the next. When the queue runs dry, endOfScript writes a last snapshot if a path is set,
 * then throws or ends the program.
 */
#include "platform/script.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/system.h"

namespace {

bool active = false;
bool observed = true;  // the program has polled since the last step
std::deque<ScriptStep> queue;
long long clockMs = 0;
long long waitLeftMs = 0;  // a wait step that runs: the steps after it are held back
int dateYear = 1994, dateMonth = 3, dateDay = 7;

constexpr long long msPerDay = 24LL * 60 * 60 * 1000;
// While a wait runs, every poll moves the clock on by this much: the wait
// passes at once, and a loop that counts clock seconds still sees each one.
constexpr long long waitStrideMs = 20;

void apply(const ScriptStep& step) {
  switch (step.kind) {
    case ScriptStep::key: pushKey(static_cast<unsigned char>(step.a)); break;
    case ScriptStep::extendedKey: pushExtendedKey(static_cast<unsigned char>(step.a)); break;
    case ScriptStep::move: driverMoveTo(step.a, step.b); break;
    // Buttons add up: after a down left (1) a down right (2) leaves 3 held, and buttonUp lets go
    // of them all.
    case ScriptStep::buttonDown: driverSetButtons(mouseDriver.buttons | step.a); break;
    case ScriptStep::buttonUp: driverSetButtons(0); break;
    case ScriptStep::wait: waitLeftMs = 1000LL * step.a; break;
    case ScriptStep::snapshot: writeSnapshot(step.path); break;
  }
}

[[noreturn]] void endOfScript() {
  if (!finalSnapshotPath.empty()) writeSnapshot(finalSnapshotPath);
  // Cleared before the throw, so that a poll made after ScriptEnded is caught returns at once
  // instead of ending the script again.
  active = false;
  if (scriptEndThrows) throw ScriptEnded{};
  endProgram(scriptEndStatus);
}

// Years are counted from March, so January and February become months 13 and 14 of the year before
// and the leap day falls at a year's end. The term with 153 gives the days before a month: 0 for
// March, 31 for April, 61 for May. 7 March 1994 gives 728299.
int dayNumber(int y, int m, int d) {
  // Days since 1 March of year 0 in the proleptic Gregorian calendar.
  if (m < 3) {
    --y;
    m += 12;
  }
  return 365 * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d - 1;
}

void civilFromDays(int days, int& y, int& m, int& d) {
  int era = days / 146097;
  int doe = days - era * 146097;
  // Takes the leap days out before dividing by 365. On the last day of an era, doe 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year too many.
  int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// A date of the years 1..9999 that the calendar has.
bool dateExists(int y, int m, int d) {
  // Ranges first, then a round trip: 30 February 1994 gets the day number of 2 March, comes back
  // as that date and so is refused.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  int cy = 0, cm = 0, cd = 0;
  civilFromDays(dayNumber(y, m, d), cy, cm, cd);
  return cy == y && cm == m && cd == d;
}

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

bool parseNumber(const std::string& word, int low, int high, int& value) {
  // At most six digits, so atoi cannot overflow; a sign or a blank is refused as no digit.
  if (word.empty() || word.size() > 6) return false;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  value = std::atoi(word.c_str());
  return value >= low && value <= high;
}

bool parseButton(std::istringstream& in, int& bits) {
  std::string word;
  bits = 1;
  if (!(in >> word)) return true;
  return lookUp(buttonNames, word, bits);
}

bool parseLine(const std::string& line, std::vector<ScriptStep>& steps, std::string& why) {
  std::istringstream in(line);
  std::string verb;
  if (!(in >> verb) || verb[0] == '#') return true;
  std::string rest;
  // Leading blanks go but inner and trailing ones stay, so text keeps its spacing, while a name
  // with a blank behind it is not found.
  std::getline(in >> std::ws, rest);
  std::istringstream args(rest);
  std::string a, b;
  int x = 0, y = 0;
  if (verb == "key") {
    // A single character comes before the codes: key 5 types the digit 5 (code 53), and code 5 has
    // to be written 05.
    if (rest.size() == 1) {
      steps.push_back({ScriptStep::key, static_cast<unsigned char>(rest[0]), 0, ""});
    } else if (lookUp(keyNames, rest, x) || parseNumber(rest, 0, 255, x)) {
      steps.push_back({ScriptStep::key, x, 0, ""});
    } else {
      why = "a key is one character, a name (enter, esc, space, tab, backspace) or a code 0..255";
      return false;
    }
  } else if (verb == "text") {
    for (char c : rest) steps.push_back({ScriptStep::key, static_cast<unsigned char>(c), 0, ""});
  } else if (verb == "ext") {
    if (!lookUp(extendedNames, rest, x) && !parseNumber(rest, 0, 255, x)) {
      why =
          "an extended key is a name (up, down, left, right, home, end, pgup, pgdn, ins, del, "
          "f1..f10) or a scan code 0..255";
      return false;
    }
    steps.push_back({ScriptStep::extendedKey, x, 0, ""});
  } else if (verb == "move" || verb == "click") {
    if (!(args >> a >> b) || !parseNumber(a, 0, 639, x) || !parseNumber(b, 0, 199, y)) {
      why = verb + " takes x 0..639 and y 0..199 in driver units";
      return false;
    }
    steps.push_back({ScriptStep::move, x, y, ""});
    if (verb == "click") {
      int bits = 1;
      if (!parseButton(args, bits)) {
        why = "a button is left, right, middle or both";
        return false;
      }
      // Press and release are steps of their own, so scriptPoll puts a poll between them in which
      // the program can see the button held.
      steps.push_back({ScriptStep::buttonDown, bits, 0, ""});
      steps.push_back({ScriptStep::buttonUp, 0, 0, ""});
    }
  } else if (verb == "down") {
    int bits = 1;
    if (!parseButton(args, bits)) {
      why = "a button is left, right, middle or both";
      return false;
    }
    steps.push_back({ScriptStep::buttonDown, bits, 0, ""});
  } else if (verb == "up") {
    steps.push_back({ScriptStep::buttonUp, 0, 0, ""});
  } else if (verb == "wait") {
    if (!parseNumber(rest, 0, 86400, x)) {
      why = "wait takes a number of seconds";
      return false;
    }
    steps.push_back({ScriptStep::wait, x, 0, ""});
  } else if (verb == "snapshot") {
    if (rest.empty()) {
      why = "snapshot takes a file name";
      return false;
    }
    steps.push_back({ScriptStep::snapshot, 0, 0, rest});
  } else {
    why = "unknown step \"" + verb + "\"";
    return false;
  }
  return true;
}

}  // namespace

// Steps are appended, and those of the lines before a bad one stay in steps when this returns
// false.
bool parseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string why;
    if (!parseLine(line, steps, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

void startScript(const std::vector<ScriptStep>& steps, unsigned long long seed) {
  queue.assign(steps.begin(), steps.end());
  active = true;
  observed = true;
  waitLeftMs = 0;
  // The virtual day starts at a time of its own for every seed, within the
  // day, so that the date holds until the clock passes midnight.
  clockMs = (8LL * 3600 * 1000 + static_cast<long long>(seed % 100000ULL) * 3217LL) % msPerDay;
}

void queueSteps(const std::vector<ScriptStep>& steps) {
  queue.insert(queue.end(), steps.begin(), steps.end());
}

void stopScript() {
  active = false;
  queue.clear();
  waitLeftMs = 0;
}

bool scriptActive() { return active; }

int stepsLeft() { return static_cast<int>(queue.size()); }

void scriptPoll() {
  if (!active) return;
  advanceVirtualClock(1);
  // A wait of one second has 1000 ms left, and each poll takes 1 + 20 of them, so 48 polls pass
  // before the next step is reached; the last one takes only what remains.
  if (waitLeftMs > 0) {
    advanceVirtualClock(std::min(waitLeftMs, waitStrideMs));
    return;
  }
  // The poll after a visible step is left empty, which also gives the program a turn before a
  // snapshot that follows.
  if (!observed) {
    observed = true;
    return;
  }
  // Snapshots give the program nothing to see, so a row of them is written in the same poll as the
  // step after it.
  while (!queue.empty() && queue.front().kind == ScriptStep::snapshot) {
    apply(queue.front());
    queue.pop_front();
  }
  if (queue.empty()) endOfScript();
  ScriptStep step = queue.front();
  queue.pop_front();
  apply(step);
  // A wait has nothing for the program to see.
  observed = step.kind == ScriptStep::wait;
}

long long virtualMilliseconds() { return clockMs; }

void advanceVirtualClock(long long ms) {
  clockMs += ms;
  waitLeftMs = std::max(0LL, waitLeftMs - ms);
  while (clockMs >= msPerDay) {
    clockMs -= msPerDay;
    civilFromDays(dayNumber(dateYear, dateMonth, dateDay) + 1, dateYear, dateMonth, dateDay);
  }
}

void setVirtualDate(int year, int month, int day) {
  dateYear = year;
  dateMonth = month;
  dateDay = day;
}

// dayOfWeek runs from 0 for Sunday: 7 March 1994 gives (728299 + 3) % 7 = 1, a Monday.
void virtualDate(int& year, int& month, int& day, int& dayOfWeek) {
  year = dateYear;
  month = dateMonth;
  day = dateDay;
  // Day 0 of dayNumber (1 March of year 0) was a Wednesday.
  dayOfWeek = (dayNumber(dateYear, dateMonth, dateDay) + 3) % 7;
}

bool startScriptFromEnvironment(std::string& error) {
  const char* path = std::getenv("CARDOMAT_INPUT");
  if (path == nullptr || *path == '\0') return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("cannot read the input script ") + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<ScriptStep> steps;
  std::string why;
  if (!parseScript(text.str(), steps, why)) {
    error = std::string(path) + ": " + why;
    return false;
  }
  unsigned long long seed = 1;
  if (const char* seedText = std::getenv("CARDOMAT_SEED"))
    seed = std::strtoull(seedText, nullptr, 10);
  if (const char* snapshot = std::getenv("CARDOMAT_SNAPSHOT")) finalSnapshotPath = snapshot;
  if (const char* date = std::getenv("CARDOMAT_DATE")) {
    int y = 0, m = 0, d = 0;
    // A date that does not parse or does not exist is passed over, and the one in force stays.
    if (std::sscanf(date, "%d-%d-%d", &y, &m, &d) == 3 && dateExists(y, m, d)) {
      setVirtualDate(y, m, d);
    }
  }
  startScript(steps, seed);
  return true;
}
