// Text and byte files on DOS paths, written whole or not at all.
#pragma once

#include <cstdio>
#include <string>

#include "platform/host/io_errors.h"

struct DosFile {
  std::FILE* stream = nullptr;
  std::string path;      // this system's path of the file (a link's target)
  std::string tempPath;  // while writing: the file that replaces path when closed
  bool writing = false;
  bool text = false;            // a text file: Ctrl-Z ends it, lines end in CR LF
  bool failed = false;          // reading failed: the file reads as ended
  bool link = false;            // opened through a symbolic link: a write goes to its target
  unsigned long long size = 0;  // opened for reading: the file's size then
  // Reading: the bytes read so far, and how many may be (the file reads as ended there).
  unsigned long long consumed = 0;
  unsigned long long readLimit = ~0ULL;
};

// This system's path for a DOS path: "\" becomes "/". Empty when the text
// names a drive ("C:..."), which does not exist here.
std::string hostPath(const std::string& dosPath);

// Opens and creates report failure through their result (0 = open), never fatally.
// Only a file that does not exist is missing (fileMissing). A file that exists but
// cannot be opened or read, or is not a regular file (a link is followed), is
// unusable for the rest of the run: it is never opened, replaced or erased again.
// A path whose temporary file would be too long is refused for reading as well
// as writing, with ioPathNotFound.
int openText(DosFile& file, const std::string& dosPath);
int openBytes(DosFile& file, const std::string& dosPath);
// A text file by a path of this system that the system gave (not the player's DOS
// text), taken exactly as it is: a backslash in it is part of a name.
int openHostText(DosFile& file, const std::string& path);
// A created file is written to a temporary file beside it, which replaces the
// old file when closed; until then the old file stays as it was.
int createText(DosFile& file, const std::string& dosPath);
int createBytes(DosFile& file, const std::string& dosPath);

// True when a file can be made beside the file of the path, as every write makes its
// temporary file: one is made there and removed again.
bool filesCanBeWritten(const std::string& dosPath);

// The result of an open that found no file: the caller may create one.
bool fileMissing(int code);

// Leaves a file that exists alone for the rest of the run, as one that cannot be read:
// it is never opened, replaced or erased again. For a file that is not the game's.
void leaveFileAlone(const std::string& dosPath);
// Reading goes no further than the first bytes of the file: there it reads as ended.
void limitReading(DosFile& file, unsigned long long bytes);

// A line of at most maxChars characters (the rest of the line is skipped);
// CR LF, LF, or a CR at the end of the file end a line; past the end of the file
// the line is empty. A read that fails makes the file unusable and reads as its end.
std::string readLine(DosFile& file, int maxChars);
// Reading past the end is an I/O error.
unsigned char readByte(DosFile& file);
bool endOfFile(DosFile& file);

void writeText(DosFile& file, const std::string& text);
// The text followed by CR LF.
void writeLine(DosFile& file, const std::string& text);
void writeByte(DosFile& file, unsigned char byte);

// A write replaces a link's target, in the target's directory, and keeps the old
// file's permissions (a new file gets 0666 less the umask); the directory is
// synced after the rename.
void closeFile(DosFile& file);
void eraseFile(const std::string& dosPath);

// An advisory lock on the file's directory for a whole read-change-write of the
// file, shared by every game that saves there; while it is held, creating a file
// there removes the temporary files that interrupted writes of that file left.
// Locks nest; the innermost unlockFile of the outermost lockFile releases it.
void lockFile(const std::string& dosPath);
void unlockFile();
// Called with the directory each time a game takes a directory's lock (not a nested one),
// before its work: the game's chance to finish what another game cut off under that lock
// left undone there.
inline void (*lockTaken)(const std::string& directory) = nullptr;

// A lock that says one game owns something for a long while (a match): an advisory lock
// on a file of its own beside the game's files, taken without waiting and held until it
// is released or the process ends, whatever way it ends. The file is created when
// missing and removed when the lock is released.
enum class HeldLock {
  held,           // this process holds it
  heldByAnother,  // another process holds it
  notToBeHad,     // no lock can be had there (a read-only directory, a link in its place)
};
HeldLock holdLock(const std::string& dosPath);
void releaseLock(const std::string& dosPath);

// With ioChecks on (the default) an I/O error after an open ends the program
// with a run-time error. With it off, the first error is kept for ioResult.
inline bool ioChecks = true;

// The system's fsync, through which every file and directory reaches the disk; a test
// replaces it to see what is synced when, or a sync that fails.
extern int (*syncToDisk)(int fd);
// The kept error code (0 when none), cleared by reading it.
int ioResult();

// At the end of the program: the temporary files of writes not finished are removed.
void dropTemporaryFiles();
