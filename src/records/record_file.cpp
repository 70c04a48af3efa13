/*
 * Moves record files between disk and byte strings, and numbers in and out of fixed-width text
 * fields. Both read functions share one loop and report failure through a code.
 */
#include "records/record_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/host/files.h"
#include "platform/program/console.h"

RecordBytes readRecordFile(const std::string& dosPath, std::size_t maxBytes) {
  RecordBytes read;
  DosFile file;
  if (read.code = openBytes(file, dosPath); read.code != ioOk) return read;
  read.size = file.size;
  read.link = file.link;
  // Reading stops at maxBytes, but size comes from the file itself, so a caller can still notice a
  // longer file.
  while (read.bytes.size() < maxBytes && !endOfFile(file))
    read.bytes.push_back(char(readByte(file)));
  const bool failed = file.failed;
  closeFile(file);
  if (failed) {
    read.bytes.clear();
    read.code = ioDiskReadError;
  }
  return read;
}

int readRecordBytes(const std::string& dosPath, std::size_t maxBytes, std::string& bytes) {
  RecordBytes read = readRecordFile(dosPath, maxBytes);
  bytes = std::move(read.bytes);
  return read.code;
}

int notTheGamesFile(const std::string& dosPath) {
  leaveFileAlone(dosPath);
  return ioAccessDenied;
}

bool writeRecordBytes(const std::string& dosPath, const std::string& bytes) {
  DosFile file;
  if (createBytes(file, dosPath) != ioOk) return false;
  writeText(file, bytes);
  closeFile(file);
  return true;
}

std::string numberField(int value, int width) {
  // Width 3 builds 9, 99, 999: 1200 is stored as 999 and -5 as 0, which keeps later fields in
  // place.
  int largest = 9;
  for (int i = 1; i < width; ++i) largest = largest * 10 + 9;
  return intToText(std::clamp(value, 0, largest), width);
}

int fieldNumber(const std::string& text, int first, int last) {
  int value = 0;
  for (int position = first; position <= last; ++position) {
    value *= 10;
    // A position past the end still multiplies by ten: "12" over 1..3 gives 120. A space in the
    // last position is not skipped and adds 32 - 48: "5 " over 1..2 gives 34.
    if (position > int(text.size())) continue;
    const int code = static_cast<unsigned char>(text[std::size_t(position - 1)]);
    if (code == ' ' && position != last) continue;
    value += code - 48;
  }
  return asInt16(value);
}

int asInt16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }
