// Real files in a temporary directory for the tests of the record and options files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh directory, removed with everything in it at the end of the test.
struct TempDir {
  std::string path;  // this system's path, without a trailing slash

  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cardomat-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory as the game's save directory, a DOS text ending in "\".
  std::string savePath() const { return path + "\\"; }
  std::string file(const std::string& name) const { return path + "/" + name; }
};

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
