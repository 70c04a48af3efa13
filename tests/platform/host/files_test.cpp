/*
 * Runs the DOS-style file routines against real temporary directories: paths are mapped, files
 * opened, read, written and erased, and the error codes compared. Where an error is to end the
 * run, the steps go inside EXPECT_EXIT, which runs them in a child process, and the parent then
 * looks at what is left on the disk. Written text shows under its name only after closeFile, so
 * several tests look at the directory before and after that call. The global ioChecks decides
 * whether a failed operation ends the run or is kept for ioResult; a test that turns it off turns
 * it on again.
 */
#include "platform/host/files.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/host/system.h"
#include "records/test_files.h"
#include "start/start_values.h"
#include "support/child_wait.h"
#include "support/temp_dir.h"

namespace {

// Writes size bytes to a disk that "fills up" after 1000 bytes.
void writeOnAFullDisk(const std::string& dosPath, int size) {
  // Ignored, the signal lets a write past the size limit fail with an error; its default action
  // would kill the process before an exit code could be given.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  // The limit stays for the rest of the process, so this function may run only in a child, as it
  // does under EXPECT_EXIT.
  limit.rlim_cur = limit.rlim_max = 1000;
  setrlimit(RLIMIT_FSIZE, &limit);
  DosFile file;
  // Code 99 tells a failed create apart from the disk write error the caller expects.
  if (createBytes(file, dosPath) != ioOk) std::exit(99);
  // The error may show in one of these writes or only in closeFile, when buffered bytes go out.
  // Either one ends the process, so the exit with 0 is reached only if both kept silent.
  for (int i = 0; i < size; ++i) writeByte(file, 'n');
  closeFile(file);
  std::exit(0);
}

TEST(DosPaths, MapToThisSystem) {
  struct Case {
    const char* dos;
    const char* host;
  };
  // Backslashes become slashes and slashes already there stay. A drive letter gives an empty host
  // path, whether a backslash follows the colon, as in "C:\\", or not, as in "A:CARDOMAT.CFG".
  const Case cases[] = {{"\\GAMES\\CARDOMAT.CFG", "/GAMES/CARDOMAT.CFG"},
                        {"..\\save\\CARDOMAT.STA", "../save/CARDOMAT.STA"},
                        {"/tmp/x\\CARDOMAT.SCR", "/tmp/x/CARDOMAT.SCR"},
                        {"CARDOMAT.STA", "CARDOMAT.STA"},
                        {"C:\\GAMES\\CARDOMAT.CFG", ""},
                        {"A:CARDOMAT.CFG", ""}};
  for (const Case& c : cases) EXPECT_EQ(hostPath(c.dos), c.host) << c.dos;
}

TEST(DosPaths, NothingOpensOrIsCreatedOnADrive) {
  DosFile file;
  EXPECT_NE(openText(file, "C:\\CARDOMAT.CFG"), ioOk);
  EXPECT_NE(createBytes(file, "A:CARDOMAT.STA"), ioOk);
  EXPECT_EQ(file.stream, nullptr);
}

TEST(DosPaths, FilesCanBeWrittenOnlyWhereATemporaryFileCanBeMade) {
  TempDir dir;
  EXPECT_TRUE(filesCanBeWritten(dir.dosPath() + "\\CARDOMAT.LOG"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the probe leaves no file";
  EXPECT_FALSE(filesCanBeWritten(dir.dosPath() + "\\missing\\CARDOMAT.LOG"));
  EXPECT_FALSE(filesCanBeWritten("C:\\CARDOMAT.LOG"));
  // This comes last because the checks above need the directory writable.
  ReadOnlyDirectory readOnly(dir.path());
  if (!readOnly.made()) GTEST_SKIP() << "no read-only directory here";
  EXPECT_FALSE(filesCanBeWritten(dir.dosPath() + "\\CARDOMAT.LOG"));
}

TEST(TextFiles, LinesAreCutAtTheLimitAndEmptyPastTheEnd) {
  TempDir dir;
  dir.write("T.TXT", "PLAYER  100TFFFT155\r\nsecond line that is long\nlast");
  DosFile file;
  ASSERT_EQ(openText(file, dir.dosPath() + "T.TXT"), ioOk);
  EXPECT_EQ(readLine(file, 255), "PLAYER  100TFFFT155");
  // The limit of 6 keeps "second" and drops the rest of that line, so the next read starts at
  // "last" and not at " line that is long".
  EXPECT_EQ(readLine(file, 6), "second");
  EXPECT_FALSE(endOfFile(file));
  EXPECT_EQ(readLine(file, 80), "last");
  EXPECT_TRUE(endOfFile(file));
  // Reading a line past the end gives an empty one and no error, unlike readByte, which ends the
  // run there.
  EXPECT_EQ(readLine(file, 80), "");
  closeFile(file);
}

TEST(TextFiles, ACrAtTheEndOfTheFileEndsTheLine) {
  TempDir dir;
  dir.write("T.TXT", "one\rtwo\r\nthree\r");
  // Byte 1A is the DOS end-of-file mark. The CR before it still ends the line, and endOfFile is
  // true although one byte is left.
  dir.write("Z.TXT", "four\r\x1a");
  DosFile file;
  ASSERT_EQ(openText(file, dir.dosPath() + "T.TXT"), ioOk);
  EXPECT_EQ(readLine(file, 80), "one\rtwo");  // a CR inside a line stays
  EXPECT_EQ(readLine(file, 80), "three");
  EXPECT_TRUE(endOfFile(file));
  // The variable still has T.TXT open here; opening it on another file must work without a
  // closeFile between.
  ASSERT_EQ(openText(file, dir.dosPath() + "Z.TXT"), ioOk);
  EXPECT_EQ(readLine(file, 80), "four");
  EXPECT_TRUE(endOfFile(file));
  closeFile(file);
}

TEST(TextFiles, WrittenLinesEndInCrLf) {
  TempDir dir;
  DosFile file;
  ASSERT_EQ(createText(file, dir.dosPath() + "OUT.CFG"), ioOk);
  writeLine(file, "ABC");
  writeText(file, "D");
  closeFile(file);
  EXPECT_EQ(dir.read("OUT.CFG"), "ABC\r\nD");
}

TEST(ByteFiles, RoundTripEveryByte) {
  TempDir dir;
  DosFile file;
  ASSERT_EQ(createBytes(file, dir.dosPath() + "B.BIN"), ioOk);
  // The values include 10, 13 and 26, so a layer that translated line ends or stopped at an end
  // mark would shift or cut what is read back.
  for (int b = 0; b < 256; ++b) writeByte(file, static_cast<unsigned char>(b));
  closeFile(file);
  ASSERT_EQ(openBytes(file, dir.dosPath() + "B.BIN"), ioOk);
  for (int b = 0; b < 256; ++b) ASSERT_EQ(readByte(file), b);
  EXPECT_TRUE(endOfFile(file));
  closeFile(file);
}

TEST(Opening, ReportsFailureQuietly) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("ADIR"));
  DosFile file;
  // The open and create calls return their code and do not end the run, even with ioChecks left
  // on.
  EXPECT_EQ(openBytes(file, dir.dosPath() + "MISSING.STA"), ioFileNotFound);
  EXPECT_EQ(openText(file, dir.dosPath() + "ADIR"), ioAccessDenied);
  EXPECT_EQ(createText(file, dir.dosPath() + "ADIR"), ioAccessDenied);
  EXPECT_EQ(createText(file, dir.dosPath() + "NOWHERE\\X.CFG"), ioPathNotFound);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("ADIR")));
}

// What cannot be written cannot be read either: a file whose temporary file's
// path would be too long, as DOS says of a path that does not exist.
TEST(Opening, APathTooLongForTheTemporaryFileIsNotFound) {
  TempDir dir;
  // With a directory path of 4080 characters the file name comes to 4080 + 13 = 4093, which still
  // fits below a PATH_MAX of 4096. A temporary name in the same directory is a few characters
  // longer and does not fit.
  const std::string deep = deepDirectory(dir.path(), 4080);
  const std::string name = deep + "/CARDOMAT.STA";
  ASSERT_LT(name.size(), std::size_t(PATH_MAX));
  { std::ofstream(name) << "x"; }
  // A name of 250 characters is within the usual limit of 255, so the file can be made, but the
  // longer temporary name cannot. The name of 300 tried below is too long by itself.
  const std::string longName = dir.file(std::string(250, 'n'));
  { std::ofstream(longName) << "x"; }
  for (const std::string& path : {name, longName, dir.file(std::string(300, 'n'))}) {
    DosFile file;
    EXPECT_EQ(openBytes(file, path), ioPathNotFound) << path.size();
    EXPECT_EQ(createBytes(file, path), ioPathNotFound) << path.size();
    EXPECT_EQ(file.stream, nullptr);
  }
}

TEST(Opening, OnlyARegularFileOpensAndNothingElseIsReplaced) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("FIFO").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/null", dir.file("NULL").c_str()), 0);
  // A create that followed this link would make GONE, which the last check of the test rules out.
  ASSERT_EQ(symlink(dir.file("GONE").c_str(), dir.file("DANGLING").c_str()), 0);
  for (const char* name : {"FIFO", "NULL", "DANGLING"}) {
    DosFile file;
    // Opening a pipe for reading normally waits for a writer, so the refusal has to come without
    // such an open or the test would hang.
    EXPECT_EQ(openBytes(file, dir.dosPath() + name), ioAccessDenied) << name;
    EXPECT_EQ(createBytes(file, dir.dosPath() + name), ioAccessDenied) << name;
  }
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("FIFO")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("NULL")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("GONE")));
}

TEST(Writing, TheOldFileStaysUntilTheNewOneIsClosed) {
  TempDir dir;
  dir.write("CARDOMAT.SCR", "old contents");
  DosFile file;
  ASSERT_EQ(createBytes(file, dir.dosPath() + "CARDOMAT.SCR"), ioOk);
  writeText(file, "new");
  EXPECT_EQ(dir.read("CARDOMAT.SCR"), "old contents");
  closeFile(file);
  EXPECT_EQ(dir.read("CARDOMAT.SCR"), "new");
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);  // no temporary file left behind
}

TEST(Writing, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  TempDir dir;
  // The old file is longer than both the 4000 bytes tried and the 1000 that fit, so a truncated or
  // partly overwritten file would differ from it.
  const std::string old(5000, 'o');
  dir.write("CARDOMAT.STA", old);
  EXPECT_EXIT(writeOnAFullDisk(dir.dosPath() + "CARDOMAT.STA", 4000),
              ::testing::ExitedWithCode(ioDiskWriteError), "Runtime error 101");
  EXPECT_EQ(dir.read("CARDOMAT.STA"), old);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST(IoErrors, ReadingPastTheEndOfAByteFileEndsTheRun) {
  TempDir dir;
  dir.write("SHORT.STA", "ab");
  // The first two reads take 'a' and 'b'; the third finds nothing and must end the child before it
  // can exit with 0.
  EXPECT_EXIT(
      {
        DosFile file;
        openBytes(file, dir.dosPath() + "SHORT.STA");
        readByte(file);
        readByte(file);
        readByte(file);
        std::exit(0);
      },
      ::testing::ExitedWithCode(ioDiskReadError), "Runtime error 100");
}

TEST(IoErrors, ErasingAMissingFileEndsTheRunWithItsCode) {
  TempDir dir;
  EXPECT_EXIT(
      {
        eraseFile(dir.dosPath() + "GONE.CFG");
        std::exit(0);
      },
      ::testing::ExitedWithCode(ioFileNotFound), "Runtime error 2");
}

TEST(IoErrors, AFileUsedTheWrongWayEndsTheRunWithItsCode) {
  TempDir dir;
  dir.write("IN.CFG", "x");
  const std::string in = dir.dosPath() + "IN.CFG", out = dir.dosPath() + "OUT.CFG";
  struct Case {
    const char* what;
    void (*misuse)(const std::string& in, const std::string& out);
    int code;
  };
  // The lambdas capture nothing, so that they convert to plain function pointers; the two paths
  // reach them as arguments.
  const Case cases[] = {
      {"reading a closed file",
       [](const std::string&, const std::string&) {
         DosFile file;
         readLine(file, 80);
       },
       ioFileNotOpen},
      {"closing it twice",
       [](const std::string& in, const std::string&) {
         DosFile file;
         openText(file, in);
         closeFile(file);
         closeFile(file);
       },
       ioFileNotOpen},
      {"reading a file being written",
       [](const std::string&, const std::string& out) {
         DosFile file;
         createBytes(file, out);
         readByte(file);
       },
       ioNotOpenForInput},
      {"writing a file being read",
       [](const std::string& in, const std::string&) {
         DosFile file;
         openText(file, in);
         writeLine(file, "y");
       },
       ioNotOpenForOutput},
  };
  for (const Case& c : cases) {
    // Each misuse has a child of its own. One that went unnoticed would run on to the exit with 0
    // and fail the comparison of codes.
    EXPECT_EXIT(
        {
          c.misuse(in, out);
          std::exit(0);
        },
        ::testing::ExitedWithCode(c.code), "Runtime error " + std::to_string(c.code))
        << c.what;
  }
  EXPECT_EQ(dir.read("IN.CFG"), "x");
  // The third case had OUT.CFG open for writing when the run ended; without a closeFile the name
  // must not appear.
  EXPECT_FALSE(dir.exists("OUT.CFG"));
}

TEST(IoErrors, AnErrorWhileAFileIsWrittenLeavesTheOldFileAndNoTemporaryOne) {
  TempDir dir;
  dir.write("CARDOMAT.SCR", "old list");
  dir.write("SHORT.STA", "");
  EXPECT_EXIT(
      {
        registerEndHandlers();
        DosFile list;
        DosFile stats;
        createBytes(list, dir.dosPath() + "CARDOMAT.SCR");
        writeText(list, "new list, half written");
        openBytes(stats, dir.dosPath() + "SHORT.STA");
        readByte(stats);
        std::exit(0);
      },
      ::testing::ExitedWithCode(ioDiskReadError), "Runtime error 100");
  EXPECT_EQ(dir.read("CARDOMAT.SCR"), "old list");
  // The two entries are CARDOMAT.SCR and SHORT.STA, so the temporary file of the half-written list
  // is gone. The error came from another file while the list was still open.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(IoErrors, WithChecksOffTheCodeIsKeptForIoResult) {
  TempDir dir;
  ioChecks = false;
  eraseFile(dir.dosPath() + "GONE.CFG");
  ioChecks = true;
  // The first call hands over the kept code and clears it, so the second gives ioOk.
  EXPECT_EQ(ioResult(), ioFileNotFound);
  EXPECT_EQ(ioResult(), ioOk);
}

TEST(Erasing, RemovesTheFileButNeverADirectory) {
  TempDir dir;
  dir.write("CARDOMAT.CFG", "x");
  eraseFile(dir.dosPath() + "CARDOMAT.CFG");
  EXPECT_FALSE(dir.exists("CARDOMAT.CFG"));
  // The directory is empty, and the C library's remove would delete an empty directory, so
  // eraseFile has to refuse it by its kind.
  std::filesystem::create_directory(dir.file("CARDOMAT.STA"));
  ioChecks = false;
  eraseFile(dir.dosPath() + "CARDOMAT.STA");
  ioChecks = true;
  EXPECT_NE(ioResult(), ioOk);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("CARDOMAT.STA")));
}

// With standard output closed, a file created later would open as descriptor 1
// and take in whatever the console writes.
TEST(StandardStreams, ClosedOnesAreOpenedOnNullSoNoFileTakesTheirPlace) {
  TempDir dir;
  const pid_t pid = fork();
  if (pid == 0) {
    close(STDOUT_FILENO);
    // A new descriptor takes the lowest free number, so this must come before a file is opened;
    // otherwise the file would get number 1.
    openClosedStandardStreams();
    DosFile file;
    if (createBytes(file, dir.dosPath() + "CARDOMAT.STA") != ioOk) _exit(1);
    // Had the file taken descriptor 1, this text would end up in CARDOMAT.STA beside "record".
    std::cout << "console text" << std::flush;
    writeText(file, "record");
    closeFile(file);
    _exit(0);
  }
  int status = 0;
  ASSERT_TRUE(waitWithin(pid, status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.read("CARDOMAT.STA"), "record");
}

TEST(CommandLine, WordsAreOneBased) {
  setCommandLine({"GO", "QUIX"});
  EXPECT_EQ(paramcount(), 2);
  EXPECT_EQ(paramstr(1), "GO");
  EXPECT_EQ(paramstr(2), "QUIX");
  EXPECT_EQ(paramstr(3), "");
  // The words are global to the process, so they are emptied for the tests that follow.
  setCommandLine(std::vector<std::string>{});
}

}  // namespace
