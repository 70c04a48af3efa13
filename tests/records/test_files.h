// Real files in a temporary directory for the tests of the record and options files.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/devices/mouse.h"
#include "support/child_wait.h"
#include "support/temp_dir.h"

inline bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

inline std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A directory inside base whose path is exactly length characters long: a file
// in it can be read, but the temporary file that would replace it has a path
// longer than the system allows, so it cannot be created.
inline std::string deepDirectory(const std::string& base, std::size_t length) {
  std::string dir = base;
  while (dir.size() + 1 < length) {
    const std::size_t remaining = length - dir.size();
    std::size_t part = std::min<std::size_t>(200, remaining - 1);
    if (remaining - part - 1 == 1) --part;  // never leave room for a lone "/"
    dir.append("/").append(part, 'd');
    std::filesystem::create_directory(dir);
  }
  return dir;
}

inline bool sameShape(const PointerShape& a, const PointerShape& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Makes a directory read-only while it lives: by its permission bits, or for
// root, whom those do not stop, by the file system's immutable flag. made()
// is false where neither keeps a new file out.
class ReadOnlyDirectory {
 public:
  explicit ReadOnlyDirectory(const std::string& path) : path_(path) {
    if (geteuid() == 0) {
      immutable_ = setImmutable(true);
    } else {
      std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::remove);
    }
    made_ = !canCreateFile();
  }
  ~ReadOnlyDirectory() {
    if (immutable_) setImmutable(false);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
  ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

  bool made() const { return made_; }

 private:
  bool setImmutable(bool on) {
    const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
  }
  bool canCreateFile() const {
    const std::string probe = path_ + "/.probe";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    close(fd);
    unlink(probe.c_str());
    return true;
  }

  std::string path_;
  bool immutable_ = false;
  bool made_ = false;
};

// Runs body in a child process as a user whom permission bits stop (root runs
// it as nobody, with dir opened to everyone) and returns body's result, or -1
// when the child did not end normally.
template <typename Body>
int asUnprivileged(const std::string& dir, Body body) {
  chmod(dir.c_str(), 0777);
  const pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(98);
    _exit(body());
  }
  int status = 0;
  waitWithin(pid, status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file's permission bits.
inline unsigned fileMode(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The names in a directory, hidden ones too, sorted, one a line.
inline std::string namesIn(const std::string& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  std::string names;
  for (const std::string& name : found) names += name + "\n";
  return names;
}

// Text of exactly size bytes that is not the game's: lines of prose.
inline std::string foreignText(std::size_t size) {
  const std::string line = "Notes of mine, kept here for the week to come; nothing of a game.\n";
  std::string text;
  while (text.size() < size) text += line;
  text.resize(size);
  return text;
}

// Runs body in a child process that may use at most 512 MiB of address space (but
// under the address sanitizer, whose shadow memory alone needs more), and returns
// body's result, 96 when it ran out of memory, or -1 when the child did not end normally.
template <typename Body>
int withLittleMemory(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool sanitized = true;
#elif defined(__has_feature)
    constexpr bool sanitized = __has_feature(address_sanitizer);
#else
    constexpr bool sanitized = false;
#endif
    const rlimit limit{512UL << 20, 512UL << 20};
    if (!sanitized && setrlimit(RLIMIT_AS, &limit) != 0) _exit(97);
    try {
      _exit(body());
    } catch (...) {
      _exit(96);  // out of memory: the test framework must not go on in this process
    }
  }
  int status = 0;
  waitWithin(pid, status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another game holding a directory's lock, in a child process: once it has the lock,
// held() runs there and the constructor returns; release() runs atRelease() there,
// lets the lock go and gives atRelease's result, or -1 when the child failed.
class LockHolder {
 public:
  template <typename Held, typename AtRelease>
  LockHolder(const std::string& dir, Held held, AtRelease atRelease) {
    if (pipe(locked_) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
      char byte = 0;
      if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(255);
      held();
      if (write(locked_[1], "x", 1) != 1 || read(release_[0], &byte, 1) != 1) _exit(255);
      _exit(atRelease());
    }
    char byte = 0;
    if (pid_ < 0 || read(locked_[0], &byte, 1) != 1) pid_ = -1;
  }
  ~LockHolder() {
    if (pid_ > 0) release();
    for (int fd : {locked_[0], locked_[1], release_[0], release_[1]}) close(fd);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // The lock is held: the constructor returned once the child had it.
  bool holding() const { return pid_ > 0; }
  int release() {
    if (pid_ <= 0 || write(release_[1], "x", 1) != 1) return -1;
    int status = 0;
    waitWithin(pid_, status);
    pid_ = 0;
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
  }

 private:
  int locked_[2] = {-1, -1}, release_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// Whether another process could lock the file (holdLock's) now: a file that is not there
// is free.
inline bool fileLockFree(const std::string& path) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) _exit(errno == ENOENT ? 0 : 1);
    _exit(flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
  }
  int status = 0;
  return waitWithin(pid, status, 10) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
