// Test support: a fresh temporary directory, removed with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Owns a uniquely named directory under the system's temporary directory for as long as the object
// lives. Tests reach files in it by bare name through file(), on which write(), read() and
// exists() build; copying is deleted because two objects would remove the same path.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in place, so it needs a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "cardomat-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // A destructor must not throw, so errors are collected; owner access is added first so that a
    // directory made read-only can still be emptied.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The directory as a DOS save path ("\tmp\cardomat-x\").
  std::string dosPath() const {
    std::string dos = path_ + "/";
    for (char& c : dos) {
      if (c == '/') c = '\\';
    }
    return dos;
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

 private:
  std::string path_;
};
