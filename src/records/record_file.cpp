#include "records/record_file.h"

#include <algorithm>
#include <cstdint>

#include "platform/console.h"
#include "platform/files.h"

bool readRecordBytes(const std::string& dosPath, std::size_t maxBytes, std::string& bytes) {
  DosFile file;
  if (openBytes(file, dosPath) != ioOk) return false;
  bytes.clear();
  while (bytes.size() < maxBytes && !endOfFile(file)) bytes.push_back(char(readByte(file)));
  closeFile(file);
  return true;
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

bool printableText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

int asInt16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }
