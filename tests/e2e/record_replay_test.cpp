// Sessions of the real program recorded (CARDOMAT_RECORD) and replayed (CARDOMAT_REPLAY):
// the same last picture, the same files and the same exit status; logs refused, cut at
// every byte or damaged, which end cleanly and write nothing the session did not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/source/input_log.h"
#include "platform/source/recording.h"
#include "platform/source/script.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using Files = std::map<std::string, std::string>;

Files filesIn(const TempDir& dir, const std::string& folder) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file(folder))) {
    files[entry.path().filename().string()] =
        dir.read(folder + "/" + entry.path().filename().string());
  }
  return files;
}

// Every entry of a log with its runs taken apart: one entry a poll or a console check.
std::vector<LogEntry> entriesOf(const std::string& bytes) {
  LogContents log;
  std::string problem;
  std::vector<LogEntry> entries;
  if (!readLog(bytes, log, problem)) return entries;
  LogReader reader(log.entries, log.header.timed);
  LogEntry entry;
  for (; reader.peek(entry); reader.take()) {
    const bool run =
        entry.kind == LogEntryKind::idlePolls || entry.kind == LogEntryKind::consoleChecks;
    const uint64_t count = run ? entry.value : 1;
    if (run)
      entry = LogEntry{entry.kind == LogEntryKind::idlePolls ? LogEntryKind::poll
                                                             : LogEntryKind::consoleChecks};
    for (uint64_t i = 0; i < count; ++i) entries.push_back(entry);
  }
  return entries;
}

bool sameEntry(const LogEntry& a, const LogEntry& b) {
  return a.kind == b.kind && a.value == b.value && a.x == b.x && a.y == b.y;
}

// The match log a replay wrote is one the session wrote on its way: written at a turn (it
// ends with the turn's checkpoint), it holds the start and the first entries of the
// session's last one.
bool aMatchLogOfTheSession(const std::string& written, const std::string& last) {
  if (written == last) return true;
  LogContents a, b;
  std::string problem;
  if (!readLog(written, a, problem) || !readLog(last, b, problem)) return false;
  if (a.header.state != b.header.state || a.damagedAt != std::string::npos) return false;
  const std::vector<LogEntry> first = entriesOf(written), second = entriesOf(last);
  if (first.empty() || first.back().kind != LogEntryKind::check) return false;
  if (first.size() > second.size()) return false;
  for (std::size_t i = 0; i < first.size(); ++i) {
    // A poll that took something and one that took nothing replay alike.
    const bool polls = first[i].kind == LogEntryKind::poll && second[i].kind == LogEntryKind::poll;
    if (!polls && !sameEntry(first[i], second[i])) return false;
  }
  return true;
}

// The same log written a chunk an entry, as a session that is recorded slowly writes it:
// a cut between two chunks may fall anywhere in a turn.
std::string aChunkAnEntry(const std::string& bytes) {
  LogContents log;
  std::string problem;
  readLog(bytes, log, problem);
  LogReader reader(log.entries, log.header.timed);
  uint32_t crc = 0;
  std::string file = headerChunk(log.header, crc);
  std::size_t from = 0;
  for (LogEntry e; reader.peek(e); from = reader.position()) {
    reader.take();
    file += dataChunk(std::string_view(log.entries).substr(from, reader.position() - from), crc);
  }
  return file;
}

const std::string onlyOneHand = "PLAYER  000TFFFT155\r\n";  // a limit of 0, knocking on

class RecordReplay : public ::testing::Test {
 protected:
  // Records the script's session in live/, which starts with the files given.
  ProgramRun record(const std::string& script, int seed, const std::string& words,
                    const Files& start = {}) {
    startFiles = start;
    prepare("live");
    dir.write("script", script);
    return runProgramIn(dir.file("live"),
                        "CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + dir.file("script") +
                            " CARDOMAT_SEED=" + std::to_string(seed) + " CARDOMAT_RECORD=" +
                            dir.file("session.log") + " CARDOMAT_SNAPSHOT=" + dir.file("live.png"),
                        words);
  }

  // Replays the log in a folder of its own that starts with the live session's files.
  ProgramRun replay(const std::string& folder, const std::string& log = "session.log") {
    prepare(folder);
    return runProgramIn(dir.file(folder),
                        "CARDOMAT_VIDEO=headless CARDOMAT_REPLAY=" + dir.file(log) +
                            " CARDOMAT_SNAPSHOT=" + dir.file(folder + ".png"),
                        "");
  }

  void prepare(const std::string& folder) {
    std::filesystem::remove_all(dir.file(folder));
    std::filesystem::create_directory(dir.file(folder));
    for (const auto& [name, bytes] : startFiles) dir.write(folder + "/" + name, bytes);
  }

  TempDir dir;
  Files startFiles;
};

struct SessionCase {
  const char* shows;
  std::string script;
  int seed;
  const char* words;
  Files start;
  int status;
};

TEST_F(RecordReplay, AReplayEndsInThePictureTheFilesAndTheStatusOfTheSession) {
  const std::string ending = "key N\nmove 10 10\nkey Q\nmove 10 10\nwait 7\nmove 10 10\n";
  const SessionCase cases[] = {
      // Seed 365 deals a hand the player may knock with at the first discard.
      {"hints, a pile take undone, a knock, the match's end and QUIT",
       "move 10 10\nkey H\nmove 10 10\nkey P\nmove 10 10\nkey H\nmove 10 10\nkey U\nmove 10 "
       "10\nkey D\nmove 10 10\nkey D\nmove 10 10\nkey Y\nmove 10 10\nwait 3\nkey space\nmove 10 "
       "10\n" +
           ending,
       365,
       "GO",
       {{"CARDOMAT.CFG", onlyOneHand}},
       0},
      {"the options changed and saved, the statistics shown, the title's QUIT",
       "key O\nwait 1\nkey B\nwait 1\nkey S\nwait 1\nkey M\nwait 1\nkey S\nwait 1\nkey "
       "M\nwait 1\nkey Q\nwait 1\nwait 7\nmove 10 10\n",
       3,
       "ANNA",
       {},
       0},
      {"a hand cut off when the script runs out",
       "move 10 10\nkey D\nmove 10 10\nkey 5\n",
       5,
       "GO 050",
       {},
       scriptEndStatus},
  };
  for (const SessionCase& c : cases) {
    const ProgramRun live = record(c.script, c.seed, c.words, c.start);
    ASSERT_EQ(live.status, c.status) << c.shows << ": " << live.output;
    const ProgramRun again = replay("replay");
    EXPECT_EQ(again.status, c.status) << c.shows << ": " << again.output;
    EXPECT_EQ(dir.read("replay.png"), dir.read("live.png")) << c.shows;
    EXPECT_FALSE(dir.read("live.png").empty()) << c.shows;
    EXPECT_EQ(filesIn(dir, "replay"), filesIn(dir, "live")) << c.shows;
  }
  // The first session played its match to the end: one game, one hand, in the record.
  record(cases[0].script, cases[0].seed, cases[0].words, cases[0].start);
  const std::string stats = dir.read("live/CARDOMAT.STA");
  EXPECT_EQ(stats.size(), 29u);
  EXPECT_FALSE(dir.exists("live/CARDOMAT.LOG")) << "a finished match leaves no log";
}

// A replay that cannot write its last picture fails as a script's snapshot does, after the
// replay has checked that the session ended as it did.
TEST_F(RecordReplay, ALastPictureThatCannotBeWrittenEndsTheReplayWithSeventyThree) {
  ASSERT_EQ(record("key Q\nwait 1\nwait 7\nmove 10 10\n", 3, "NODISK").status, 0);
  prepare("replay");
  const ProgramRun again =
      runProgramIn(dir.file("replay"),
                   "CARDOMAT_VIDEO=headless CARDOMAT_REPLAY=" + dir.file("session.log") +
                       " CARDOMAT_SNAPSHOT=" + dir.file("missing/replay.png"),
                   "");
  EXPECT_EQ(again.status, snapshotFailedStatus) << again.output;
  EXPECT_NE(again.output.find("cannot write the snapshot"), std::string::npos) << again.output;
  EXPECT_EQ(again.output.find("ended where the session did not"), std::string::npos)
      << again.output;
  EXPECT_EQ(replay("good").status, 0);
}

TEST_F(RecordReplay, ALogThatCannotBeReplayedIsRefusedBeforeTheGameStarts) {
  record("move 10 10\nkey D\n", 5, "GO");
  LogContents log;
  std::string problem;
  ASSERT_TRUE(readLog(dir.read("session.log"), log, problem)) << problem;
  log.header.build = "1.2+0000000000000000";
  dir.write("other.log", logFile(log.header, log.entries));
  std::string damagedHeader = dir.read("session.log");
  damagedHeader[12] ^= 0x40;
  dir.write("damaged.log", damagedHeader);
  std::filesystem::create_directory(dir.file("folder.log"));
  ASSERT_EQ(mkfifo(dir.file("fifo.log").c_str(), 0600), 0);
  struct Refusal {
    const char* environment;
    const char* words;
    int status;
    const char* says;
  };
  const Refusal refusals[] = {
      {"CARDOMAT_REPLAY=missing.log", "", 64, "cannot replay \"missing.log\": it cannot be read"},
      {"CARDOMAT_REPLAY=folder.log", "", 64, "it is a directory"},
      {"CARDOMAT_REPLAY=fifo.log", "", 64, "cannot replay \"fifo.log\": it is not a regular file"},
      {"CARDOMAT_REPLAY=/dev/zero", "", 64, "it is not a regular file"},
      {"CARDOMAT_REPLAY=damaged.log", "", 64, "its header is damaged or cut short"},
      {"CARDOMAT_REPLAY=script", "", 64, "it is no log of this game"},
      {"CARDOMAT_REPLAY=other.log", "", 64,
       "it was recorded by another build of the game (1.2+0000000000000000; this is "},
      {"CARDOMAT_REPLAY=session.log", "GO", 64, "a replay takes its command line from the log"},
      {"CARDOMAT_REPLAY=session.log CARDOMAT_INPUT=script", "", 64,
       "CARDOMAT_REPLAY and CARDOMAT_INPUT cannot be used together"},
      {"CARDOMAT_REPLAY=session.log CARDOMAT_RECORD=new.log", "", 64,
       "CARDOMAT_RECORD and CARDOMAT_REPLAY cannot be used together"},
      {"CARDOMAT_RECORD=no/such/folder/new.log", "", 73,
       "cannot write the log \"no/such/folder/new.log\""},
  };
  for (const Refusal& r : refusals) {
    prepare("run");
    // A refusal that waits instead ends by the timeout, with status 124.
    const ProgramRun run = runProgramIn(
        dir.path(), std::string("CARDOMAT_VIDEO=headless ") + r.environment + " timeout 20",
        r.words);
    EXPECT_EQ(run.status, r.status) << r.environment;
    EXPECT_NE(run.output.find(r.says), std::string::npos) << r.environment << ": " << run.output;
    EXPECT_FALSE(dir.exists("CARDOMAT.CFG")) << r.environment << ": the game did not start";
  }
}

// The game's files by any name, link or spelling, and every other file that holds something
// but a session log, stay as they were; an empty file or a session log is replaced.
TEST_F(RecordReplay, ARecordingReplacesNoFileButASessionLogOrAnEmptyOne) {
  record("move 10 10\nkey D\n", 5, "GO");
  LogContents log;
  std::string problem;
  ASSERT_TRUE(readLog(dir.read("session.log"), log, problem)) << problem;
  log.header.kind = LogKind::match;
  const Files kept{{"CARDOMAT.STA", "QUIX      125  3   2   1   24"},
                   {"CARDOMAT.CFG", onlyOneHand},
                   {"notes.txt", "precious text"},
                   {"match.log", logFile(log.header, log.entries)}};
  std::filesystem::create_directory(dir.file("save"));
  for (const auto& [name, bytes] : kept) dir.write("save/" + name, bytes);
  std::filesystem::create_symlink("save/CARDOMAT.STA", dir.file("stats.link"));
  std::filesystem::create_symlink("save", dir.file("save.link"));
  std::filesystem::create_symlink("save/CARDOMAT.LOG", dir.file("log.link"));
  ASSERT_EQ(mkfifo(dir.file("fifo.log").c_str(), 0600), 0);
  struct Refusal {
    const char* file;
    const char* says;
  };
  const Refusal refusals[] = {
      {"save/CARDOMAT.STA", "it is a file of the game's"},
      {"save/../save/cardomat.sta", "it is a file of the game's"},
      {"save.link/CARDOMAT.CFG", "it is a file of the game's"},
      {"stats.link", "it is a file of the game's"},
      {"save/CARDOMAT.LOG", "it is a file of the game's"},
      {"save/Cardomat.Old", "it is a file of the game's"},
      {"save/CARDOMAT.LCK", "it is a file of the game's"},
      {"log.link", "it is a link to no file"},
      {"save/notes.txt", "it is not a session log, and only a session log is replaced"},
      {"save/match.log", "it is not a session log"},
      {"fifo.log", "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
  };
  dir.write("script", "key q\nwait 7\n");
  for (const Refusal& r : refusals) {
    // A recording that waits instead ends by the timeout, with status 124.
    const ProgramRun run =
        runProgramIn(dir.path(),
                     "CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + dir.file("script") +
                         " CARDOMAT_RECORD=" + r.file + " timeout 20",
                     "NODISK");
    EXPECT_EQ(run.status, recordFailedStatus) << r.file << ": " << run.output;
    EXPECT_NE(run.output.find(std::string("cannot write the log \"") + r.file + "\": " + r.says),
              std::string::npos)
        << r.file << ": " << run.output;
  }
  EXPECT_EQ(filesIn(dir, "save"), kept);
  EXPECT_FALSE(dir.exists("save/CARDOMAT.LOG"));

  dir.write("empty.log", "");
  for (const char* file : {"session.log", "empty.log"}) {
    dir.write("script", "move 10 10\nkey D\n");
    const ProgramRun run =
        runProgramIn(dir.file("live"),
                     "CARDOMAT_VIDEO=headless CARDOMAT_INPUT=" + dir.file("script") +
                         " CARDOMAT_RECORD=" + dir.file(file),
                     "GO");
    EXPECT_EQ(run.status, scriptEndStatus) << file << ": " << run.output;
    EXPECT_TRUE(readLog(dir.read(file), log, problem)) << file << ": " << problem;
  }
}

TEST_F(RecordReplay, ALogCutAtAnyByteEndsTheReplayCleanlyAndWritesOnlyWhatTheSessionWrote) {
  const ProgramRun live =
      record("move 10 10\nkey D\nmove 10 10\nkey H\nmove 10 10\nkey D\nmove 10 10\n", 9, "GO");
  ASSERT_EQ(live.status, scriptEndStatus) << live.output;
  const std::string log = aChunkAnEntry(dir.read("session.log"));
  const Files session = filesIn(dir, "live");
  ASSERT_TRUE(session.count("CARDOMAT.LOG") == 1);
  int replayedSome = 0;
  for (std::size_t cut = 0; cut <= log.size(); ++cut) {
    dir.write("cut.log", log.substr(0, cut));
    const ProgramRun run = replay("cut", "cut.log");
    const std::string where = "cut at byte " + std::to_string(cut) + " of " +
                              std::to_string(log.size()) + ": " + run.output;
    if (cut == log.size()) {
      EXPECT_EQ(run.status, scriptEndStatus) << where;
    } else {
      ASSERT_EQ(run.status, replayFailedStatus) << where;
      EXPECT_NE(run.output.find("crdmtcga: "), std::string::npos) << where;
    }
    const Files written = filesIn(dir, "cut");
    replayedSome += written.empty() ? 0 : 1;
    for (const auto& [name, bytes] : written) {
      ASSERT_EQ(session.count(name), 1u) << name << ", " << where;
      if (name == "CARDOMAT.LOG") {
        EXPECT_TRUE(aMatchLogOfTheSession(bytes, session.at(name))) << where;
      } else {
        EXPECT_EQ(bytes, session.at(name)) << name << ", " << where;
      }
    }
  }
  EXPECT_GT(replayedSome, int(log.size()) / 2) << "most cuts replay a part of the session";
}

TEST_F(RecordReplay, ADamagedLogReplaysUpToTheDamageAndSaysWhere) {
  record("move 10 10\nkey D\nmove 10 10\nkey D\nmove 10 10\nkey D\nmove 10 10\n", 5, "GO 050");
  std::string log = dir.read("session.log");
  LogContents contents;
  std::string problem;
  ASSERT_TRUE(readLog(log, contents, problem));
  // A byte in the middle of the entries: the chunk it lies in fails its CRC.
  const std::size_t header = log.size() - contents.entries.size();
  log[header + (log.size() - header) / 2] ^= 0x20;
  dir.write("damaged.log", log);
  const ProgramRun run = replay("damaged", "damaged.log");
  EXPECT_EQ(run.status, replayFailedStatus);
  EXPECT_NE(run.output.find("stops at damage at byte "), std::string::npos) << run.output;
}

// A session that ended with another status than its replay: the replay says so and fails.
TEST_F(RecordReplay, AReplayThatEndsWithAnotherStatusThanTheSessionFails) {
  ASSERT_EQ(record("key Q\nwait 1\nwait 7\nmove 10 10\n", 3, "NODISK").status, 0);
  LogContents log;
  std::string problem;
  ASSERT_TRUE(readLog(dir.read("session.log"), log, problem)) << problem;
  // The last entry is the end with its status, 0: it says 5 instead.
  ASSERT_GE(log.entries.size(), 2u);
  ASSERT_EQ(log.entries[log.entries.size() - 2], char(LogEntryKind::end));
  ASSERT_EQ(log.entries.back(), '\0');
  log.entries.back() = '\x05';
  dir.write("other.log", logFile(log.header, log.entries));
  const ProgramRun run = replay("other", "other.log");
  EXPECT_EQ(run.status, replayFailedStatus) << run.output;
  EXPECT_NE(run.output.find("ended where the session did not"), std::string::npos) << run.output;
}

// A session that resumed an interrupted match replays as it went: the resumed part is the
// match log's, not the session's, and so is the release of a button the log ended with.
TEST_F(RecordReplay, ASessionThatResumedAMatchReplaysAsItWent) {
  const std::string ending =
      "key Q\nmove 10 10\nkey Y\nmove 10 10\nkey Q\nmove 10 10\nwait "
      "7\nmove 10 10\n";
  for (const char* cutOff : {"move 10 10\nmove 10 10\n", "move 10 10\ndown left\n"}) {
    SCOPED_TRACE(cutOff);
    ASSERT_EQ(record(cutOff, 5, "GO").status, scriptEndStatus);
    const Files start = {{"CARDOMAT.LOG", dir.read("live/CARDOMAT.LOG")}};
    ASSERT_FALSE(start.at("CARDOMAT.LOG").empty());
    const ProgramRun live = record("move 10 10\n" + ending, 77, "GO", start);
    ASSERT_EQ(live.status, 0) << live.output;
    const ProgramRun again = replay("replay");
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(dir.read("replay.png"), dir.read("live.png"));
    EXPECT_EQ(filesIn(dir, "replay"), filesIn(dir, "live"));
  }
}

// A match log whose reads go another way than the program's (a time where the program
// draws its seed) is set aside with the reason, and the match goes on without it.
TEST_F(RecordReplay, AMatchLogThatGoesAstrayIsSetAside) {
  ASSERT_EQ(record("move 10 10\nmove 10 10\n", 5, "GO").status, scriptEndStatus);
  LogContents log;
  std::string problem;
  ASSERT_TRUE(readLog(dir.read("live/CARDOMAT.LOG"), log, problem)) << problem;
  LogReader reader(log.entries, log.header.timed);
  std::size_t at = 0;
  for (LogEntry e; reader.peek(e) && e.kind != LogEntryKind::seed; at = reader.position()) {
    reader.take();
  }
  ASSERT_LT(at, log.entries.size()) << "the log holds a seed";
  reader.take();
  std::string time(1, char(LogEntryKind::time));
  putSigned(time, 0);
  const std::string entries =
      log.entries.substr(0, at) + time + log.entries.substr(reader.position());
  const Files start = {{"CARDOMAT.LOG", logFile(log.header, entries)}};
  const ProgramRun run = record("move 10 10\nmove 10 10\n", 5, "GO", start);
  EXPECT_EQ(run.status, scriptEndStatus) << run.output;
  EXPECT_NE(run.output.find("could not be resumed: the program read a seed"), std::string::npos)
      << run.output;
  EXPECT_EQ(dir.read("live/CARDOMAT.OLD"), start.at("CARDOMAT.LOG"));
}

}  // namespace
