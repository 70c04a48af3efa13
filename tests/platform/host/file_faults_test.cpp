// The files under the faults only a full disk, a failed sync, a lost rename or a crash
// show: the old file stays whole, no temporary file stays behind, the error is kept, and
// what is written reaches the disk before it replaces anything.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/files.h"
#include "records/test_files.h"
#include "support/child_wait.h"
#include "support/temp_dir.h"

namespace {

// Every write and erase goes quietly: the first error is kept for ioResult.
class FileFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ioChecks = false;
    ioResult();
    dir.write("X.DAT", "old contents");
  }
  void TearDown() override {
    syncToDisk = fsync;
    ioChecks = true;
    ioResult();
  }

  // Writes bytes to X.DAT; the error kept, if any.
  int writeX(const std::string& bytes) {
    DosFile file;
    if (int code = createBytes(file, dir.file("X.DAT")); code != ioOk) return code;
    writeText(file, bytes);
    closeFile(file);
    return ioResult();
  }

  TempDir dir;
};

// What a sync saw: a directory or a file, and what X.DAT held then.
struct Sync {
  bool directory;
  std::string target;
};
std::vector<Sync> syncs;
std::string syncedTarget;

int recordSync(int fd) {
  struct stat st {};
  fstat(fd, &st);
  syncs.push_back({S_ISDIR(st.st_mode), readFileBytes(syncedTarget)});
  return fsync(fd);
}

TEST_F(FileFaults, AWriteReachesTheDiskBeforeItReplacesTheFileAndTheRenameAfter) {
  syncs.clear();
  syncedTarget = dir.file("X.DAT");
  syncToDisk = recordSync;
  ASSERT_EQ(writeX("new contents"), ioOk);
  ASSERT_EQ(syncs.size(), 2u);
  EXPECT_FALSE(syncs[0].directory) << "the temporary file first";
  EXPECT_EQ(syncs[0].target, "old contents") << "synced before the rename";
  EXPECT_TRUE(syncs[1].directory) << "then the rename";
  EXPECT_EQ(syncs[1].target, "new contents");

  syncs.clear();
  eraseFile(dir.file("X.DAT"));
  EXPECT_EQ(ioResult(), ioOk);
  ASSERT_EQ(syncs.size(), 1u) << "an erase reaches the disk too";
  EXPECT_TRUE(syncs[0].directory);
}

// A sync, a rename or the disk that fails: the old file whole, no temporary file, the error.
TEST_F(FileFaults, AWriteThatFailsLeavesTheOldFileWholeAndNoTemporaryFile) {
  syncToDisk = [](int fd) {
    struct stat st {};
    fstat(fd, &st);
    if (S_ISDIR(st.st_mode)) return fsync(fd);
    errno = EIO;
    return -1;
  };
  EXPECT_EQ(writeX("new contents"), ioDiskWriteError) << "a failed sync";
  EXPECT_EQ(dir.read("X.DAT"), "old contents");
  EXPECT_EQ(namesIn(dir.path()), "X.DAT\n");
  syncToDisk = fsync;

  // The file turns into a directory while it is written: the rename fails.
  DosFile file;
  ASSERT_EQ(createBytes(file, dir.file("X.DAT")), ioOk);
  writeText(file, "new contents");
  std::filesystem::remove(dir.file("X.DAT"));
  std::filesystem::create_directory(dir.file("X.DAT"));
  dir.write("X.DAT/inside", "");
  closeFile(file);
  EXPECT_EQ(ioResult(), ioDiskWriteError) << "a failed rename";
  EXPECT_EQ(namesIn(dir.path()), "X.DAT\n");
  std::filesystem::remove_all(dir.file("X.DAT"));
  dir.write("X.DAT", "old contents");

  // A disk that is full after 1000 bytes: the write says so at once, and so does the close.
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(97);
    DosFile full;
    if (createBytes(full, dir.file("X.DAT")) != ioOk) _exit(98);
    writeText(full, std::string(6000, 'n'));
    const int atWrite = ioResult();
    closeFile(full);
    const int atClose = ioResult();
    _exit((atWrite == ioDiskWriteError ? 0 : 1) | (atClose == ioDiskWriteError ? 0 : 2));
  }
  int status = 0;
  ASSERT_TRUE(waitWithin(pid, status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write, 2: the close did not fail";
  EXPECT_EQ(dir.read("X.DAT"), "old contents");
  EXPECT_EQ(namesIn(dir.path()), "X.DAT\n");
}

// Two writes of one file at once under the lock: the sweep of leftovers spares both.
TEST_F(FileFaults, TheSweepSparesTheWritesOfThisRun) {
  lockFile(dir.file("X.DAT"));
  DosFile first, second;
  ASSERT_EQ(createBytes(first, dir.file("X.DAT")), ioOk);
  ASSERT_EQ(createBytes(second, dir.file("X.DAT")), ioOk);
  writeText(first, "first");
  writeText(second, "second");
  closeFile(first);
  EXPECT_EQ(ioResult(), ioOk);
  closeFile(second);
  EXPECT_EQ(ioResult(), ioOk);
  unlockFile();
  EXPECT_EQ(dir.read("X.DAT"), "second");
  EXPECT_EQ(namesIn(dir.path()), "X.DAT\n");
}

// Without the directory's lock another game may be writing: its temporary file stays.
TEST_F(FileFaults, AWriteWithoutTheLockSweepsNothing) {
  dir.write(".X.DAT.a1b2c3", "another game's write under way");
  ASSERT_EQ(writeX("new contents"), ioOk);
  EXPECT_EQ(dir.read(".X.DAT.a1b2c3"), "another game's write under way");
  lockFile(dir.file("X.DAT"));
  ASSERT_EQ(writeX("newer contents"), ioOk);
  unlockFile();
  EXPECT_EQ(namesIn(dir.path()), "X.DAT\n") << "under the lock it is a leftover";
}

// Whether another process could take the directory's lock now.
bool lockFree(const std::string& path) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  return waitWithin(pid, status, 10) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A lock taken within a lock: the inner unlock keeps the directory locked.
TEST_F(FileFaults, ALockTakenTwiceIsHeldUntilTheOuterUnlock) {
  EXPECT_TRUE(lockFree(dir.path()));
  lockFile(dir.file("X.DAT"));
  EXPECT_FALSE(lockFree(dir.path()));
  lockFile(dir.file("X.DAT"));
  unlockFile();
  EXPECT_FALSE(lockFree(dir.path())) << "the outer lock still holds";
  unlockFile();
  EXPECT_TRUE(lockFree(dir.path()));
}

// A file the game left alone is neither erased nor replaced, by its link nor by its name.
TEST_F(FileFaults, AFileLeftAloneIsNeverErased) {
  std::filesystem::create_symlink("X.DAT", dir.file("LINK.DAT"));
  leaveFileAlone(dir.file("LINK.DAT"));
  for (const char* name : {"LINK.DAT", "X.DAT"}) {
    eraseFile(dir.file(name));
    EXPECT_EQ(ioResult(), ioAccessDenied) << name;
    DosFile file;
    EXPECT_EQ(createBytes(file, dir.file(name)), ioAccessDenied) << name;
  }
  EXPECT_EQ(dir.read("X.DAT"), "old contents");
  EXPECT_EQ(namesIn(dir.path()), "LINK.DAT\nX.DAT\n");
}

// A link to a device is no file of the game's: it is not read.
TEST_F(FileFaults, ALinkToADeviceIsNotRead) {
  std::filesystem::create_symlink("/dev/zero", dir.file("ZERO.DAT"));
  DosFile file;
  EXPECT_EQ(openBytes(file, dir.file("ZERO.DAT")), ioAccessDenied);
  EXPECT_EQ(file.stream, nullptr);
}

// A pipe named as a file, or a link to one, is refused at once: nothing waits for a writer.
TEST_F(FileFaults, APipeIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(dir.file("PIPE.DAT").c_str(), 0600), 0);
  std::filesystem::create_symlink("PIPE.DAT", dir.file("LINK.DAT"));
  const pid_t pid = fork();
  if (pid == 0) {
    DosFile file;
    const bool refused = openBytes(file, dir.file("PIPE.DAT")) == ioAccessDenied &&
                         openBytes(file, dir.file("LINK.DAT")) == ioAccessDenied;
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_TRUE(waitWithin(pid, status, 10)) << "the open waited for a writer";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A read limited to n bytes gives exactly n, and then the end.
TEST_F(FileFaults, AReadEndsAtItsLimit) {
  for (unsigned long long limit : {0ULL, 1ULL, 4ULL, 12ULL}) {
    DosFile file;
    ASSERT_EQ(openBytes(file, dir.file("X.DAT")), ioOk);
    limitReading(file, limit);
    std::string read;
    while (!endOfFile(file)) read.push_back(char(readByte(file)));
    closeFile(file);
    EXPECT_EQ(read, std::string("old contents").substr(0, limit)) << limit;
  }
}

constexpr int heldHere = int(HeldLock::held);
constexpr int noLock = int(HeldLock::notToBeHad);

// A held lock keeps every other process out, without making it wait, until it is released
// (its file goes with it) or its holder is killed.
TEST_F(FileFaults, AHeldLockKeepsOthersOutUntilItIsReleasedOrItsHolderEnds) {
  const std::string lock = dir.file("X.LCK");
  EXPECT_EQ(holdLock(lock), HeldLock::held);
  EXPECT_EQ(holdLock(lock), HeldLock::held) << "held already";
  EXPECT_FALSE(fileLockFree(lock));
  EXPECT_TRUE(lockFree(dir.path())) << "the directory's lock is not kept meanwhile";
  syncs.clear();
  syncedTarget = dir.file("X.DAT");
  syncToDisk = recordSync;
  releaseLock(lock);
  EXPECT_EQ(namesIn(dir.path()), "X.DAT\n");
  ASSERT_EQ(syncs.size(), 1u);
  EXPECT_TRUE(syncs[0].directory) << "the file's removal reaches the disk";

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    const bool held = holdLock(lock) == HeldLock::held;
    if (write(ready[1], held ? "y" : "n", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(answer, 'y');
  EXPECT_EQ(holdLock(lock), HeldLock::heldByAnother);
  kill(holder, SIGKILL);
  int status = 0;
  ASSERT_TRUE(waitWithin(holder, status, 10));
  EXPECT_TRUE(dir.exists("X.LCK")) << "a killed holder leaves its file";
  EXPECT_EQ(holdLock(lock), HeldLock::held) << "and no lock";
  releaseLock(lock);
  EXPECT_EQ(namesIn(dir.path()), "X.DAT\n");
}

// Where the lock's file cannot be the lock's own there is none, and nothing there changes:
// a link (to a file, a device or nothing), a directory, a pipe, a directory that cannot be
// written to. A lock file that is there is taken in such a directory too.
TEST_F(FileFaults, NoLockIsHadThroughALinkOnWhatIsNoFileOrWhereNoneCanBeMade) {
  struct Case {
    const char* shows;
    void (*make)(const TempDir& d);
    int taken;
  };
  const Case cases[] = {
      {"a link to a file",
       [](const TempDir& d) { std::filesystem::create_symlink("X.DAT", d.file("ro/X.LCK")); },
       noLock},
      {"a link to a device",
       [](const TempDir& d) { std::filesystem::create_symlink("/dev/full", d.file("ro/X.LCK")); },
       noLock},
      {"a link to nothing",
       [](const TempDir& d) { std::filesystem::create_symlink("NONE", d.file("ro/X.LCK")); },
       noLock},
      {"a directory",
       [](const TempDir& d) { std::filesystem::create_directory(d.file("ro/X.LCK")); }, noLock},
      {"a pipe", [](const TempDir& d) { mkfifo(d.file("ro/X.LCK").c_str(), 0666); }, noLock},
      {"a directory that cannot be written to", [](const TempDir&) {}, noLock},
      {"a lock file there already, which cannot be written either",
       [](const TempDir& d) { d.write("ro/X.LCK", ""); }, heldHere},
  };
  for (const Case& c : cases) {
    TempDir d;
    std::filesystem::create_directory(d.file("ro"));
    d.write("ro/X.DAT", "old contents");
    c.make(d);
    chmod(d.file("ro").c_str(), 0555);
    const std::string before = namesIn(d.file("ro"));
    const std::string lock = d.file("ro/X.LCK");
    EXPECT_EQ(asUnprivileged(d.path(), [&] { return int(holdLock(lock)); }), c.taken) << c.shows;
    EXPECT_EQ(namesIn(d.file("ro")), before) << c.shows;
    EXPECT_EQ(d.read("ro/X.DAT"), "old contents") << c.shows;
  }
}

}  // namespace
