/*
 * Reads and writes DOS-style files on a POSIX system, with failures turned into io codes. The open
 * and create calls return their code directly; later operations report through ioFailure, which
 * keeps a code for ioResult to fetch. A DosFile holds the stream between calls and is either
 * reading or writing. Written data goes to a temporary file beside the target, and closeFile is
 * what moves it into place, so a write that is never closed leaves the old file as it was.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>

#include "platform/system.h"

namespace {

constexpr int ctrlZ = 26;

// The first failure since the last ioResult call; later ones don't replace it.
int keptResult = ioOk;
std::set<std::string> pendingTemps;

// Removes the temporary files of writes that never reached closeFile; finished or discarded ones
// have already left the set.
void dropPendingTemps() {
  for (const std::string& temp : pendingTemps) unlink(temp.c_str());
  pendingTemps.clear();
}

int ioCodeFor(int error) {
  switch (error) {
    case ENOENT: return ioFileNotFound;
    case ENOTDIR: return ioPathNotFound;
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

// The mode the finished file should have, since mkstemp creates its file as 0600. An existing
// file's permission bits are kept; otherwise the umask applies, so 022 gives 0644. The umask can
// only be read by setting it, hence the second call that restores it.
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

int openForReading(DosFile& file, const std::string& dosPath, bool text) {
  if (file.stream != nullptr) closeFile(file);
  std::string path = hostPath(dosPath);
  // hostPath returns an empty path in two cases: "" gives ioFileNotFound, a drive such as "C:X"
  // gives ioInvalidDrive.
  if (path.empty()) return dosPath.empty() ? ioFileNotFound : ioInvalidDrive;
  // On Linux fopen can open a directory for reading, and only the reads would then fail.
  if (isDirectory(path)) return ioAccessDenied;
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) return ioCodeFor(errno);
  file = DosFile{stream, path, "", false, text};
  return ioOk;
}

int createForWriting(DosFile& file, const std::string& dosPath, bool text) {
  if (file.stream != nullptr) closeFile(file);
  std::string path = hostPath(dosPath);
  if (path.empty()) return dosPath.empty() ? ioFileNotFound : ioInvalidDrive;
  if (isDirectory(path)) return ioAccessDenied;
  // The final rename needs write permission on the directory only, so without this check a
  // read-only file would be replaced.
  if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) return ioAccessDenied;
  std::string dir = directoryOf(path);
  if (!isDirectory(dir)) return ioPathNotFound;
  // Kept in the target's directory because rename can't cross file systems: "saves/a.dat" gives
  // "saves/.a.dat.XXXXXX", whose X's mkstemp overwrites in place.
  std::string temp = dir + "/." + baseNameOf(path) + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return ioCodeFor(errno);
  fchmod(fd, modeForNewFile(path));
  std::FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    // Taken first, as close and unlink may change errno.
    int code = ioCodeFor(errno);
    close(fd);
    unlink(temp.c_str());
    return code;
  }
  pendingTemps.insert(temp);
  atProgramEnd(dropPendingTemps);
  file = DosFile{stream, path, temp, true, text};
  return ioOk;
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

// Finishes a write: the temporary file replaces the old one only when all of it is on disk.
void commitWrite(DosFile& file) {
  bool ok = std::fflush(file.stream) == 0 && fsync(fileno(file.stream)) == 0;
  // fclose stands before ok so that the stream is closed even when the flush or sync failed.
  ok = (std::fclose(file.stream) == 0) && ok;
  file.stream = nullptr;
  if (ok && std::rename(file.tempPath.c_str(), file.path.c_str()) != 0) ok = false;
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
  return openForReading(file, dosPath, true);
}

int openBytes(DosFile& file, const std::string& dosPath) {
  return openForReading(file, dosPath, false);
}

int createText(DosFile& file, const std::string& dosPath) {
  return createForWriting(file, dosPath, true);
}

int createBytes(DosFile& file, const std::string& dosPath) {
  return createForWriting(file, dosPath, false);
}

// Returns the line without its ending, which may be LF or CR LF; a CR before anything else is kept
// as data. Characters beyond maxChars are read and dropped, so "ABC\r\n" with a maxChars of 2
// gives "AB" and the next call starts on the following line.
std::string readLine(DosFile& file, int maxChars) {
  std::string line;
  if (!readable(file)) return line;
  for (;;) {
    int c = std::fgetc(file.stream);
    if (c == EOF) break;
    if (file.text && c == ctrlZ) {
      // Put back so that endOfFile sees it and further reads stop here too.
      std::ungetc(c, file.stream);
      break;
    }
    if (c == '\n') break;
    if (c == '\r') {
      int next = std::fgetc(file.stream);
      if (next == '\n') break;
      if (next != EOF) std::ungetc(next, file.stream);
    }
    if (int(line.size()) < maxChars) line.push_back(char(c));
  }
  if (std::ferror(file.stream)) ioFailure(ioDiskReadError);
  return line;
}

// Reading past the end is an error here, so callers test endOfFile first. Ctrl-Z is returned like
// any other byte.
unsigned char readByte(DosFile& file) {
  if (!readable(file)) return 0;
  int c = std::fgetc(file.stream);
  if (c == EOF) {
    ioFailure(ioDiskReadError);
    return 0;
  }
  return static_cast<unsigned char>(c);
}

bool endOfFile(DosFile& file) {
  if (!readable(file)) return true;
  int c = std::fgetc(file.stream);
  if (c == EOF) return true;
  std::ungetc(c, file.stream);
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
    // An earlier write failed, so the incomplete temporary file is dropped and the target stays
    // untouched.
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
  if (unlink(path.c_str()) != 0) ioFailure(ioCodeFor(errno));
}

// Fetching the code also clears it, so a second call returns ioOk unless something failed in
// between.
int ioResult() {
  int code = keptResult;
  keptResult = ioOk;
  return code;
}
