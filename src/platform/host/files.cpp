#include "platform/host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>

#include "platform/host/system.h"

int (*syncToDisk)(int fd) = fsync;

namespace {

constexpr int ctrlZ = 26;

constexpr std::size_t tempSuffixLength = 7;  // "." and mkstemp's six characters
constexpr int linksFollowed = 40;            // as many as the system follows in a path

int keptResult = ioOk;
std::set<std::string> pendingTemps;
std::set<std::string> unusableFiles;  // files that exist but cannot be read, for this run
int lockDescriptor = -1;
int lockDepth = 0;
std::string lockedDirectory;           // the directory whose lock is held, empty when none is
std::map<std::string, int> heldLocks;  // the held locks' files and their descriptors

int ioCodeFor(int error) {
  switch (error) {
    case ENOENT: return ioFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return ioPathNotFound;
    case EMFILE:
    case ENFILE: return ioTooManyFiles;
    case EROFS: return ioWriteProtected;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return ioDiskWriteError;
    default: return ioAccessDenied;
  }
}

// An error after the file was opened: fatal unless checks are off.
void ioFailure(int code) {
  if (ioChecks) runtimeError(code);
  if (keptResult == ioOk) keptResult = code;
}

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

mode_t modeForNewFile(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void discardStream(DosFile& file) {
  if (file.stream != nullptr) std::fclose(file.stream);
  if (!file.tempPath.empty()) {
    unlink(file.tempPath.c_str());
    pendingTemps.erase(file.tempPath);
  }
  file = DosFile{};
}

// The name of a temporary file beside path, as mkstemp takes it.
std::string tempPattern(const std::string& path) {
  return directoryOf(path) + "/." + baseNameOf(path) + ".XXXXXX";
}

// A path too long for its temporary file is refused for reading too, so that a
// file that can be read can also be replaced.
bool tooLong(const std::string& path) {
  return baseNameOf(path).size() + tempSuffixLength + 1 > NAME_MAX ||
         tempPattern(path).size() >= PATH_MAX;
}

int unusable(const std::string& path) {
  unusableFiles.insert(path);
  return ioAccessDenied;
}

// What a symbolic link holds; false when it cannot be read.
bool readLink(const std::string& path, std::string& contents) {
  std::string buffer(PATH_MAX, '\0');
  const ssize_t n = readlink(path.c_str(), buffer.data(), buffer.size());
  if (n <= 0 || std::size_t(n) >= buffer.size()) return false;
  contents.assign(buffer.data(), std::size_t(n));
  return true;
}

// The path a link leads to, as the system follows it: a relative target from the
// link's own directory. Relative paths stay relative, so that no name of the current
// directory is needed.
std::string linkedPath(const std::string& link, const std::string& contents) {
  return contents.front() == '/' ? contents : directoryOf(link) + "/" + contents;
}

// The file a path stands for: a link's target, link by link, which must be a
// regular file; a path that exists is a regular file too.
int fileTarget(const std::string& path, std::string& target) {
  target = path;
  if (tooLong(path)) return ioPathNotFound;
  if (unusableFiles.count(path) != 0) return ioAccessDenied;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? ioOk : ioCodeFor(errno);
  for (int followed = 0; S_ISLNK(st.st_mode); ++followed) {
    std::string contents;
    if (followed == linksFollowed || !readLink(target, contents)) return unusable(path);
    target = linkedPath(target, contents);
    if (tooLong(target)) return ioPathNotFound;
    if (unusableFiles.count(target) != 0) return ioAccessDenied;
    if (lstat(target.c_str(), &st) != 0) return unusable(path);  // a link to nothing
  }
  if (!S_ISREG(st.st_mode)) return unusable(target);
  return ioOk;
}

// Temporary files of interrupted writes of path: only a holder of the lock writes it.
void dropLeftoverTemps(const std::string& path) {
  const std::string dir = directoryOf(path);
  // Built by append: g++ 12 warns wrongly of overlap on "." + name + ".".
  const std::string prefix = std::string(1, '.').append(baseNameOf(path)).append(1, '.');
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + tempSuffixLength - 1 ||
        name.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    const std::string leftover = dir + "/" + name;
    if (pendingTemps.count(leftover) == 0) unlink(leftover.c_str());
  }
  closedir(listing);
}

// Opens this system's path; an empty one is the DOS path's failure.
int openForReading(DosFile& file, const std::string& dosPath, const std::string& path, bool text) {
  if (file.stream != nullptr) closeFile(file);
  if (path.empty()) return dosPath.empty() ? ioFileNotFound : ioInvalidDrive;
  std::string target;
  if (int code = fileTarget(path, target); code != ioOk) return code;
  std::FILE* stream = std::fopen(target.c_str(), "rb");
  if (stream == nullptr) {
    int code = ioCodeFor(errno);
    return fileMissing(code) ? code : unusable(target);
  }
  struct stat st {};
  const bool sized = fstat(fileno(stream), &st) == 0;
  file = DosFile{stream, target, "", false, text};
  file.link = target != path;
  file.size = sized ? static_cast<unsigned long long>(st.st_size) : 0;
  return ioOk;
}

int createForWriting(DosFile& file, const std::string& dosPath, bool text) {
  if (file.stream != nullptr) closeFile(file);
  std::string path = hostPath(dosPath);
  if (path.empty()) return dosPath.empty() ? ioFileNotFound : ioInvalidDrive;
  std::string target;
  if (int code = fileTarget(path, target); code != ioOk) return code;
  if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0) return ioAccessDenied;
  std::string dir = directoryOf(target);
  if (!isDirectory(dir)) return ioPathNotFound;
  // Under the directory's lock no other game is writing this file: what temporary files
  // of it are there were left by interrupted writes. Only a file about to be written is
  // looked after, never the neighbours of a file that is only read.
  if (dir == lockedDirectory) dropLeftoverTemps(target);
  std::string temp = tempPattern(target);
  int fd = mkstemp(temp.data());
  if (fd < 0) return ioCodeFor(errno);
  fchmod(fd, modeForNewFile(target));
  std::FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    int code = ioCodeFor(errno);
    close(fd);
    unlink(temp.c_str());
    return code;
  }
  pendingTemps.insert(temp);
  file = DosFile{stream, target, temp, true, text};
  return ioOk;
}

// The lock file, opened without following a link or waiting on a FIFO; -1 when it cannot
// be, or is not a regular file.
int openLockFile(const std::string& path) {
  constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | flags);
  struct stat st {};
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    fd = -1;
  }
  return fd;
}

// The descriptor's file is still the one the path names: the last holder may have removed
// it between the open and the lock.
bool stillNamed(int fd, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

HeldLock tryLock(const std::string& path) {
  for (int tries = 0; tries < 8; ++tries) {
    const int fd = openLockFile(path);
    if (fd < 0) return HeldLock::notToBeHad;
    int locked = -1;
    do {
      locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      const bool busy = errno == EWOULDBLOCK;
      close(fd);
      return busy ? HeldLock::heldByAnother : HeldLock::notToBeHad;
    }
    if (stillNamed(fd, path)) {
      heldLocks[path] = fd;
      return HeldLock::held;
    }
    close(fd);
  }
  return HeldLock::notToBeHad;
}

// A read that failed: the file is unusable from now on and reads as ended.
bool readFailed(DosFile& file) {
  if (!std::ferror(file.stream)) return false;
  unusableFiles.insert(file.path);
  file.failed = true;
  return true;
}

void syncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  syncToDisk(fd);
  close(fd);
}

// The next byte, or EOF at the end of the file or of what may be read.
int nextByte(DosFile& file) {
  if (file.consumed >= file.readLimit) return EOF;
  const int c = std::fgetc(file.stream);
  if (c != EOF) ++file.consumed;
  return c;
}

void putBack(DosFile& file, int c) {
  std::ungetc(c, file.stream);
  --file.consumed;
}

bool readable(DosFile& file) {
  if (file.stream == nullptr) {
    ioFailure(ioFileNotOpen);
    return false;
  }
  if (file.writing) {
    ioFailure(ioNotOpenForInput);
    return false;
  }
  return true;
}

bool writable(DosFile& file) {
  if (file.stream == nullptr) {
    ioFailure(ioFileNotOpen);
    return false;
  }
  if (!file.writing) {
    ioFailure(ioNotOpenForOutput);
    return false;
  }
  return true;
}

void put(DosFile& file, const char* data, std::size_t size) {
  if (!writable(file)) return;
  if (size > 0 && std::fwrite(data, 1, size, file.stream) != size) ioFailure(ioDiskWriteError);
}

// Finishes a write: the temporary file replaces the old one only when all of it
// is on disk, and the rename itself reaches the disk.
void commitWrite(DosFile& file) {
  bool ok = std::fflush(file.stream) == 0 && syncToDisk(fileno(file.stream)) == 0;
  ok = (std::fclose(file.stream) == 0) && ok;
  file.stream = nullptr;
  if (ok && std::rename(file.tempPath.c_str(), file.path.c_str()) != 0) ok = false;
  if (ok) syncDirectory(directoryOf(file.path));
  if (!ok) {
    unlink(file.tempPath.c_str());
    pendingTemps.erase(file.tempPath);
    file = DosFile{};
    ioFailure(ioDiskWriteError);
    return;
  }
  pendingTemps.erase(file.tempPath);
  file = DosFile{};
}

}  // namespace

std::string hostPath(const std::string& dosPath) {
  if (dosPath.size() >= 2 && dosPath[1] == ':') return "";
  std::string path = dosPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

int openText(DosFile& file, const std::string& dosPath) {
  return openForReading(file, dosPath, hostPath(dosPath), true);
}

int openBytes(DosFile& file, const std::string& dosPath) {
  return openForReading(file, dosPath, hostPath(dosPath), false);
}

int openHostText(DosFile& file, const std::string& path) {
  return openForReading(file, path, path, true);
}

bool filesCanBeWritten(const std::string& dosPath) {
  const std::string path = hostPath(dosPath);
  if (path.empty() || tooLong(path)) return false;
  std::string temp = tempPattern(path);
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  close(fd);
  unlink(temp.c_str());
  return true;
}

int createText(DosFile& file, const std::string& dosPath) {
  return createForWriting(file, dosPath, true);
}

int createBytes(DosFile& file, const std::string& dosPath) {
  return createForWriting(file, dosPath, false);
}

bool fileMissing(int code) { return code == ioFileNotFound || code == ioPathNotFound; }

void leaveFileAlone(const std::string& dosPath) {
  const std::string path = hostPath(dosPath);
  if (path.empty()) return;
  std::string target;
  fileTarget(path, target);
  unusableFiles.insert(path);
  unusableFiles.insert(target);
}

void limitReading(DosFile& file, unsigned long long bytes) { file.readLimit = bytes; }

std::string readLine(DosFile& file, int maxChars) {
  std::string line;
  if (!readable(file) || file.failed) return line;
  for (;;) {
    int c = nextByte(file);
    if (c == EOF) break;
    if (file.text && c == ctrlZ) {
      putBack(file, c);
      break;
    }
    if (c == '\n') break;
    if (c == '\r') {
      int next = nextByte(file);
      if (next == '\n' || next == EOF) break;
      putBack(file, next);
      if (file.text && next == ctrlZ) break;
    }
    if (int(line.size()) < maxChars) line.push_back(char(c));
  }
  readFailed(file);
  return line;
}

unsigned char readByte(DosFile& file) {
  if (!readable(file) || file.failed) return 0;
  int c = nextByte(file);
  if (c == EOF) {
    if (!readFailed(file)) ioFailure(ioDiskReadError);
    return 0;
  }
  return static_cast<unsigned char>(c);
}

bool endOfFile(DosFile& file) {
  if (!readable(file) || file.failed) return true;
  int c = nextByte(file);
  if (c == EOF) {
    readFailed(file);
    return true;
  }
  putBack(file, c);
  return file.text && c == ctrlZ;
}

void writeText(DosFile& file, const std::string& text) { put(file, text.data(), text.size()); }

void writeLine(DosFile& file, const std::string& text) {
  put(file, text.data(), text.size());
  put(file, "\r\n", 2);
}

void writeByte(DosFile& file, unsigned char byte) {
  char c = static_cast<char>(byte);
  put(file, &c, 1);
}

void closeFile(DosFile& file) {
  if (file.stream == nullptr) {
    ioFailure(ioFileNotOpen);
    return;
  }
  if (file.writing) {
    if (std::ferror(file.stream)) {
      discardStream(file);
      ioFailure(ioDiskWriteError);
      return;
    }
    commitWrite(file);
    return;
  }
  bool ok = std::fclose(file.stream) == 0;
  file = DosFile{};
  if (!ok) ioFailure(ioDiskReadError);
}

void eraseFile(const std::string& dosPath) {
  std::string path = hostPath(dosPath);
  if (path.empty()) {
    ioFailure(dosPath.empty() ? ioFileNotFound : ioInvalidDrive);
    return;
  }
  if (unusableFiles.count(path) != 0) {
    ioFailure(ioAccessDenied);
    return;
  }
  if (unlink(path.c_str()) != 0) {
    ioFailure(ioCodeFor(errno));
    return;
  }
  // The file is gone for good, also after a power loss (and from the page's store).
  syncDirectory(directoryOf(path));
}

void lockFile(const std::string& dosPath) {
  if (lockDepth++ > 0) return;
  std::string target;
  std::string path = hostPath(dosPath);
  if (path.empty() || fileTarget(path, target) != ioOk) return;
  lockDescriptor = open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lockDescriptor < 0) return;  // no lock to be had: the save goes on as before
  int locked = -1;
  do {
    locked = flock(lockDescriptor, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  // Without the lock another game may be writing its temporary file right now.
  if (locked != 0) return;
  lockedDirectory = directoryOf(target);
  if (lockTaken != nullptr) lockTaken(lockedDirectory);
}

void unlockFile() {
  if (lockDepth == 0 || --lockDepth > 0) return;
  if (lockDescriptor >= 0) close(lockDescriptor);
  lockDescriptor = -1;
  lockedDirectory.clear();
}

HeldLock holdLock(const std::string& dosPath) {
  const std::string path = hostPath(dosPath);
  if (path.empty()) return HeldLock::notToBeHad;
  if (heldLocks.count(path) != 0) return HeldLock::held;
  // Under the directory's lock no other game removes the file while it is taken.
  lockFile(dosPath);
  const HeldLock taken = tryLock(path);
  unlockFile();
  return taken;
}

void releaseLock(const std::string& dosPath) {
  const auto found = heldLocks.find(hostPath(dosPath));
  if (found == heldLocks.end()) return;
  lockFile(dosPath);
  // Removed while still held: a game that opened it meanwhile sees it gone and opens anew.
  // Gone from the disk too (and from the page's store, which would keep it otherwise).
  if (stillNamed(found->second, found->first) && unlink(found->first.c_str()) == 0)
    syncDirectory(directoryOf(found->first));
  close(found->second);
  heldLocks.erase(found);
  unlockFile();
}

int ioResult() {
  int code = keptResult;
  keptResult = ioOk;
  return code;
}

void dropTemporaryFiles() {
  for (const std::string& temp : pendingTemps) unlink(temp.c_str());
  pendingTemps.clear();
}
