#include "records/record_file.h"

#include <algorithm>
#include <cstdint>

#include "platform/console.h"
#include "platform/files.h"

int readRecordBytes(const std::string& dosPath, std::size_t maxBytes, std::string& bytes) {
  DosFile file;
  bytes.clear();
  if (int code = openBytes(file, dosPath); code != ioOk) return code;
  while (bytes.size() < maxBytes && !endOfFile(file)) bytes.push_back(char(readByte(file)));
  const bool failed = file.failed;
  closeFile(file);
  if (!failed) return ioOk;
  bytes.clear();
  return ioDiskReadError;
}

bool writeRecordBytes(const std::string& dosPath, const std::string& bytes) {
  DosFile file;
  if (createBytes(file, dosPath) != ioOk) return false;
  writeText(file, bytes);
  closeFile(file);
  return true;
}

std::string numberField(int value, int width) {
  int largest = 9;
  for (int i = 1; i < width; ++i) largest = largest * 10 + 9;
  return intToText(std::clamp(value, 0, largest), width);
}

int fieldNumber(const std::string& text, int first, int last) {
  int value = 0;
  for (int position = first; position <= last; ++position) {
    value *= 10;
    if (position > int(text.size())) continue;
    const int code = static_cast<unsigned char>(text[std::size_t(position - 1)]);
    if (code == ' ' && position != last) continue;
    value += code - 48;
  }
  return asInt16(value);
}

int asInt16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }
