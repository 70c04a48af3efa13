// What the statistics and high score files share: their bytes on disk and their text fields.
#pragma once

#include <cstddef>
#include <string>

#include "platform/host/files.h"
#include "settings/text_fields.h"

// The most of a file in an old unscrambled form that is read: its lines that can
// matter many times over, however long the file is.
inline constexpr unsigned long long oldFormBytes = 65536;

// What the start of a record file holds.
struct RecordBytes {
  // ioOk, or the code of an open that failed (fileMissing tells a file that does not
  // exist from one that cannot be read), or ioDiskReadError when reading failed.
  int code = ioOk;
  std::string bytes;            // up to maxBytes from the start
  unsigned long long size = 0;  // the whole file's size
  bool link = false;            // its name is a symbolic link: a write goes to the target
};
RecordBytes readRecordFile(const std::string& dosPath, std::size_t maxBytes);
// The bytes and the code of readRecordFile.
int readRecordBytes(const std::string& dosPath, std::size_t maxBytes, std::string& bytes);
// Leaves a file that does not hold the game's records alone for the rest of the run,
// as one that cannot be read, and gives that file's code (ioAccessDenied).
int notTheGamesFile(const std::string& dosPath);
// Replaces the file by the bytes, whole or not at all; false when it cannot be created.
bool writeRecordBytes(const std::string& dosPath, const std::string& bytes);

// The value right-aligned in width with leading spaces, limited to 0 and the
// largest value the field holds, so a record never changes its length.
std::string numberField(int value, int width);
// The number at positions first..last (1-based) read digit by digit as code
// minus 48; a space counts 0 except at the last position; a position past the
// end counts 0. The sum is a signed 16-bit value.
int fieldNumber(const std::string& text, int first, int last);
// A value as a signed 16-bit integer holds it.
int asInt16(int value);
