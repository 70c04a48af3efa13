// The console functions of the first word and the start-up failures, byte for byte
// as the real executable writes them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "records/scramble.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

struct PaddedLine {
  std::string text;
  std::size_t length;  // 0: no padding
};

std::string usageText() {
  const PaddedLine lines[] = {
      {"Cardomat CGA, by its developers.   Version: 1.2   (C) 2026", 0},
      {"", 0},
      {"Up to Six command line parameters can be used.", 0},
      {"", 0},
      {"    NODISK     - Disables all disk access (stats, options, high scores)", 72},
      {"    NOKEYBOARD - Disables all keyboard input for the game, mouse only.", 72},
      {"    GO         - Bypass intro screen and go directly to game play.", 72},
      {"    The score LIMIT will be set to any three digit number passed.", 72},
      {"    The save file PATH will be used for any valid dos path passed.", 72},
      {"    The player NAME will be the last unrecognized parameter passed.", 72},
      {"", 0},
      {"Parameters can be used in any order and are case insensitive, except for name.", 0},
      {"Example:  CRDMTCGA go 038 NoDisk Quix C:\\games", 78},
      {"", 0},
      {"Five other non-game command line options are:", 64},
      {"    LIST     - Lists the contents of the statistics file.", 64},
      {"    VIEW     - Views the contents of the documentation file.", 64},
      {"    CGAx     - Forces CGA mode when video autodetect fails.", 64},
      {"    MCGAx    - Forces MCGA mode when video autodetect fails.", 64},
      {"    ATTx     - Forces AT&T mode when video autodetect fails.", 64},
      {"The \"x\" value after the last three options sets a color mode: 0, 1 or 2", 0},
      {"These non-game options must be the first parameter given.", 64},
  };
  std::string text;
  for (const PaddedLine& line : lines) {
    std::string padded = line.text;
    // Pads with spaces: the 45 characters of "Five other non-game command line options are:" get
    // 19 more to reach 64. A length below the text's own would cut it.
    if (line.length > 0) padded.resize(line.length, ' ');
    text += padded + "\n";
  }
  return text;
}

const std::string headless = "CARDOMAT_VIDEO=headless";

TEST(UsageText, EverySpellingPrintsTheTwentyTwoLinesAndEndsWithZero) {
  const std::string expected = usageText();
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 22);
  // The inner quotes keep a shell from taking ? as a file name pattern.
  for (const char* word : {"'/?'", "'?'", "help", "Help", "HELP", "hElP", "--help"}) {
    ProgramRun run = runProgram(headless, std::string(word) + " NODISK");
    EXPECT_EQ(run.status, 0) << word;
    EXPECT_EQ(run.output, expected) << word;
  }
}

TEST(UsageText, OnlyTheFirstWordAndOnlyExactQuestionMarksCount) {
  TempDir dir;
  // Presses q and waits, so that the game ends by itself and the run returns.
  dir.write("script", "key q\nwait 7\n");
  for (const char* words : {"NODISK HELP", "'/?/' NODISK",
                            "'?"
                            "?' NODISK",
                            "HELPS NODISK"}) {
    ProgramRun run =
        runProgramIn(dir.path(), headless + " CARDOMAT_INPUT=" + dir.file("script"), words);
    EXPECT_EQ(run.status, 0) << words;
    EXPECT_EQ(run.output.find("Up to Six"), std::string::npos) << words;
    // The quit text proves that the game ran; the missing usage text alone would also fit a run
    // that printed nothing.
    EXPECT_NE(run.output.find("TO QUIT, OR WAIT 5 SECONDS."), std::string::npos) << words;
  }
}

// Into a file the pages come as text alone: the clearing of the screen before each page
// and the cursor moves at the end go to a terminal only.
const std::string prompt = "HIT ANY KEY TO CONTINUE VIEWING CRDMTCGA.DOC, OR HIT ESCAPE TO EXIT.";

std::string numberedLines(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// Each Viewer owns a fresh directory, so documents and keys of one case cannot reach the next.
struct Viewer {
  TempDir dir;
  ProgramRun view(const std::string& document, const std::string& keys) {
    dir.write("CRDMTCGA.DOC", document);
    dir.write("keys", keys);
    // The keys come from a file given as the run's input; when it ends, the viewer acts as on
    // Escape.
    return runProgramIn(dir.path(), headless, "VIEW", dir.file("keys"));
  }
};

// Each later page starts with the last line of the page before, so it adds at most 22 new ones:
// 1..23, then 23..45. The key after the page that reaches the end of the file ends the viewer,
// whichever it is.
TEST(DocumentationViewer, PagesOfTwentyThreeLinesRepeatTheLastLineOnTheNextPage) {
  // In the two-byte case the explicit length 3 keeps the zero byte, which would end a plain C
  // string. Zero and H together turn one page and the third byte, Escape, ends it; counted as two
  // keys they would show a third page. In the 1 MiB case 4 bytes are left after the x's: CR, LF
  // and the "la" of "last".
  struct {
    const char* what;
    std::string document, keys, expected;
  } cases[] = {
      {"an empty file: one empty line and the prompt", "", "x", "\n\n" + prompt},
      {"23 lines fill one page; any key ends it", numberedLines(1, 23), "x",
       numberedLines(1, 23) + "\n" + prompt},
      {"24 lines: a second page with lines 23 and 24", numberedLines(1, 24), "x",
       numberedLines(1, 23) + "\n" + prompt + numberedLines(23, 24) + "\n" + prompt},
      {"Escape on the first page ends at once", numberedLines(1, 24), "\x1b",
       numberedLines(1, 23) + "\n" + prompt},
      {"the end of the keys reads as Escape", numberedLines(1, 50), "",
       numberedLines(1, 23) + "\n" + prompt},
      {"a two-byte key counts once", numberedLines(1, 70), std::string("\0H\x1b", 3),
       numberedLines(1, 23) + "\n" + prompt + numberedLines(23, 45) + "\n" + prompt},
      {"CR LF line ends, a line cut at 255 characters",
       "a\r\n" + std::string(300, 'b') + "\r\nc\r\n", "x",
       "a\n" + std::string(255, 'b') + "\nc\n\n" + prompt},
      {"the file reads as ended after 1 MiB, in the middle of a line",
       std::string((1u << 20) - 4, 'x') + "\r\nlast\r\nbeyond\r\n", "x",
       std::string(255, 'x') + "\nla\n\n" + prompt},
  };
  for (const auto& c : cases) {
    Viewer viewer;
    ProgramRun run = viewer.view(c.document, c.keys);
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(run.output, c.expected) << c.what;
  }
}

// 8 GiB of zeros without a line end, as a sparse file: the first page comes at once.
TEST(DocumentationViewer, AHugeFileWithoutLineEndsShowsOnePageOfItsFirstMiB) {
  Viewer viewer;
  viewer.dir.write("CRDMTCGA.DOC", "");
  // Grows the empty file without writing data; the added range reads as zeros.
  std::filesystem::resize_file(viewer.dir.file("CRDMTCGA.DOC"), 8ULL << 30);
  viewer.dir.write("keys", "x");
  ProgramRun run = runProgramIn(viewer.dir.path(), headless, "VIEW", viewer.dir.file("keys"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, std::string(255, '\0') + "\n\n" + prompt);
}

TEST(DocumentationViewer, AnInstalledGameFindsItsManualBesideItsExecutable) {
  // An install directory's name is the system's own: a backslash in it is no separator,
  // and the manual of a/b beside it is another one.
  for (const std::string prefix : {"", "a\\b/"}) {
    TempDir install;
    std::filesystem::create_directories(install.file(prefix + "bin"));
    std::filesystem::create_directories(install.file(prefix + "share/doc/cardomat"));
    // The game looks for the manual from where its executable lies, so the test runs a copy inside
    // the install tree.
    std::filesystem::copy_file(CARDOMAT_EXE, install.file(prefix + "bin/crdmtcga"));
    install.write(prefix + "share/doc/cardomat/CRDMTCGA.DOC", "installed manual\n");
    // If the backslash were read as a separator, a\b/bin would lead here and the run would print
    // "another manual".
    std::filesystem::create_directories(install.file("a/b/bin"));
    std::filesystem::create_directories(install.file("a/b/share/doc/cardomat"));
    install.write("a/b/share/doc/cardomat/CRDMTCGA.DOC", "another manual\n");
    // The working directory has no manual at first, so the installed one must be found.
    TempDir elsewhere;
    // Were the manual not found, the game would start and quit.
    elsewhere.write("script", "key q\nwait 7\n");
    const std::string environment = headless + " CARDOMAT_INPUT=" + elsewhere.file("script");
    const std::string program = install.file(prefix + "bin/crdmtcga");
    ProgramRun run = runProgramIn(elsewhere.path(), environment, "view", "/dev/null", program);
    EXPECT_EQ(run.status, 0) << prefix;
    EXPECT_EQ(run.output, "installed manual\n\n" + prompt) << prefix;

    // A manual in the working directory is taken before the installed one.
    elsewhere.write("CRDMTCGA.DOC", "the one here\n");
    run = runProgramIn(elsewhere.path(), environment, "view", "/dev/null", program);
    EXPECT_EQ(run.output, "the one here\n\n" + prompt) << prefix;
  }
}

TEST(DocumentationViewer, TheManualIsPlainTextThatFitsTheConsole) {
  std::ifstream in(CARDOMAT_SOURCE_DIR "/doc/CRDMTCGA.DOC", std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  // A file that could not be opened gives an empty text, and the loop below would then check
  // nothing.
  ASSERT_GT(text.size(), 1000u);
  std::size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    // A last line without CR LF makes find return npos and stops the test.
    const std::size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos) << "line " << number + 1 << " ends in CR LF";
    const std::string line = text.substr(start, end - start);
    ++number;
    // Leaves the last column of an 80-column console free.
    EXPECT_LE(line.size(), 79u) << "line " << number;
    // Also catches tabs and a CR or LF standing alone within a line.
    for (char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << "line " << number;
    start = end + 2;
  }
}

// VIEW and LIST count as functions only when their file exists; otherwise the word falls through
// to the player's name.
TEST(ConsoleFunctions, ViewOrListWithoutTheirFileStartTheGameWithThatName) {
  for (const char* word : {"View", "list"}) {
    TempDir dir;
    dir.write("script", "key q\nwait 7\n");
    dir.write("CARDOMAT.CFG", "ANNA    250TFTFT155\r\n");  // keeps the command line's name
    ProgramRun run =
        runProgramIn(dir.path(), headless + " CARDOMAT_INPUT=" + dir.file("script"), word);
    EXPECT_EQ(run.status, 0) << word;
    EXPECT_EQ(run.output.find("HIT ANY KEY"), std::string::npos) << word;
    std::string name = word;
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    // The game loaded (and so created) the statistics record of that name; LIST shows it.
    ProgramRun list = runProgramIn(dir.path(), headless, "LIST");
    EXPECT_EQ(list.status, 0) << word;
    // Both names have four letters, so one literal fits the column spacing of either.
    EXPECT_EQ(list.output, "\n" + name + "       0.0     0     0     0      0\n\n") << word;
  }
}

// Standard output that cannot take the text (a full disk) fails the function as the
// standard tools do: a message on standard error and a failure status, 101 (a disk
// write error). A closed pipe still ends it by SIGPIPE.
TEST(ConsoleFunctions, OutputThatCannotBeWrittenIsReportedAndFails) {
  TempDir dir;
  dir.write("CARDOMAT.STA", scrambleRecord("QUIX      125  3   2   1   24"));
  dir.write("CRDMTCGA.DOC", numberedLines(1, 50));
  for (const char* word : {"--help", "LIST", "VIEW"}) {
    // The order of the redirections matters: standard error is first tied to the pipe, then
    // standard output alone goes to /dev/full, where each write fails for lack of space. The other
    // way round the message would be lost too.
    const std::string command = "cd \"" + dir.path() + "\" && env " + headless + " \"" +
                                CARDOMAT_EXE + "\" " + word + " 2>&1 >/dev/full </dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string errors(256, '\0');
    errors.resize(std::fread(errors.data(), 1, errors.size(), pipe));
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 101) << word << ": " << status;
    // rfind with position 0 tests for a prefix, so the rest of the message is free.
    EXPECT_EQ(errors.rfind("crdmtcga: write error on standard output", 0), 0u) << errors;
  }
  int closed[2];
  ASSERT_EQ(pipe(closed), 0);
  // Closed before the fork, so that neither process holds a read end and the child's first write
  // raises SIGPIPE.
  close(closed[0]);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(closed[1], STDOUT_FILENO);
    execl(CARDOMAT_EXE, "crdmtcga", "--help", static_cast<char*>(nullptr));
    // Reached only if execl fails; the exit code then fails the test, which expects a signal.
    _exit(98);
  }
  close(closed[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
}

TEST(StartFailures, RegistrationFailsWithTheItemsNameAndExitCodeOne) {
  struct {
    const char* item;
    const char* line;
  } cases[] = {{"CGA", "CGA: Invalid device driver file\n"},
               {"Gothic", "Gothic: Invalid font file\n"},
               {"Small", "Small: Invalid font file\n"},
               {"Triplex", "Triplex: Invalid font file\n"}};
  for (const auto& c : cases) {
    // Even before a console function: registration comes first.
    ProgramRun run = runProgram(headless + " CARDOMAT_GRAPHICS_FAULT=register=" + c.item, "HELP");
    EXPECT_EQ(run.status, 1) << c.item;
    EXPECT_EQ(run.output, c.line) << c.item;
  }
}

TEST(StartFailures, NoSupportedAdapterOrNoGraphicsModeEndsWithTwo) {
  const std::string unsupported =
      "\nCardomat CGA requires a CGA, MCGA or AT&T 320x200 graphics mode to run.\n\n";
  // The -u options make env remove the display variables, so x11 has no display to open.
  const std::string noDisplay =
      "-u DISPLAY -u WAYLAND_DISPLAY -u CARDOMAT_VIDEO SDL_VIDEODRIVER=x11";
  // With CGA1 the adapter is forced, so the run gets past detection and fails at initialization
  // with -2 instead of the text about supported modes. Code -5 has an explaining line; -3 has
  // none.
  struct {
    std::string environment, words, output;
  } cases[] = {
      {noDisplay, "NODISK", unsupported},
      {headless + " CARDOMAT_GRAPHICS_FAULT=detect=3", "NODISK", unsupported},
      {headless + " CARDOMAT_GRAPHICS_FAULT=detect=7", "NODISK", unsupported},
      {noDisplay, "CGA1 NODISK", "\n Graphics initialization error: -2\n\n"},
      {headless + " CARDOMAT_GRAPHICS_FAULT=init=-5", "NODISK",
       "\n Graphics initialization error: -5\n Insufficient memory to load graphics driver. \n\n"},
      {headless + " CARDOMAT_GRAPHICS_FAULT=init=-3", "ATT3 NODISK",
       "\n Graphics initialization error: -3\n\n"},
  };
  for (const auto& c : cases) {
    ProgramRun run = runProgram(c.environment, c.words);
    EXPECT_EQ(run.status, 2) << c.environment << " " << c.words;
    EXPECT_EQ(run.output, c.output) << c.environment << " " << c.words;
  }
}

TEST(StartFailures, AForcedAdapterStillOpensOnAMachineThatDetectsNone) {
  TempDir dir;
  dir.write("script", "key q\nwait 7\n");
  // Without cga0 the same fault ends in the unsupported message and status 2, as in the test
  // before.
  ProgramRun run = runProgramIn(
      dir.path(),
      headless + " CARDOMAT_GRAPHICS_FAULT=detect=3 CARDOMAT_INPUT=" + dir.file("script"),
      "cga0 NODISK");
  EXPECT_EQ(run.status, 0) << run.output;
}

// Started with its standard streams closed, the game puts /dev/null in their places
// before it opens any file, so no record file can take one of them.
TEST(StandardStreamsRun, ClosedStreamsAreOpenedOnNullAtStart) {
  TempDir dir;
  const pid_t pid = fork();
  if (pid == 0) {
    // Keeps anything the game writes to its working directory inside the temporary one.
    if (chdir(dir.path().c_str()) != 0) _exit(99);
    for (int fd = 0; fd <= 2; ++fd) close(fd);
    setenv("CARDOMAT_VIDEO", "headless", 1);
    execl(CARDOMAT_EXE, "crdmtcga", "NODISK", static_cast<char*>(nullptr));
    _exit(98);
  }
  // The headless title waits for input that cannot come: the game stays up meanwhile.
  std::vector<std::string> targets(3);
  // Polls for at most 5 seconds, as the game needs a moment to start and open the streams.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  const std::string proc = "/proc/" + std::to_string(pid);
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::error_code error;
    const auto exe = std::filesystem::read_symlink(proc + "/exe", error);
    // Until execl has taken effect the link names the test program, whose descriptors say nothing
    // about the game.
    if (error || exe != std::filesystem::canonical(CARDOMAT_EXE)) continue;  // not the game yet
    bool all = true;
    for (int fd = 0; fd <= 2; ++fd) {
      std::error_code error;
      const std::string link = proc + "/fd/" + std::to_string(fd);
      targets[std::size_t(fd)] = std::filesystem::read_symlink(link, error).string();
      // A descriptor that is still closed has no link, so the loop tries again.
      all = all && !error;
    }
    if (all) break;
  }
  // Ends and reaps the child before the checks, so that a failed check leaves no process behind.
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  for (int fd = 0; fd <= 2; ++fd) EXPECT_EQ(targets[std::size_t(fd)], "/dev/null") << "fd " << fd;
}

}  // namespace
