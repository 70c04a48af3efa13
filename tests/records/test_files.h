// Real files in a temporary directory for the tests of the record and options files.
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/mouse.h"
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
    dir += "/" + std::string(part, 'd');
    std::filesystem::create_directory(dir);
  }
  return dir;
}

inline bool sameShape(const PointerShape& a, const PointerShape& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
