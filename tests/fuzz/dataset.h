// A fuzz input turned into a directory of data files, shared by the directory and the
// whole-run targets.
//
// The input is a run of file records: one name byte, a two-byte little-endian length (cut
// to what remains) and that many bytes of content. The name byte n:
//   n & 0x1f   0..19: the candidate pair in scan order (ShortLayout 82..85, LongLayout 85..100)
//              20..31: a UserFile U0 .. U11 (no extension, short to type)
//   n & 0x20   the VolumeFile of the pair rather than its PriceFile
//   n & 0x40   the name in lower case (the host match must find it)
//   n & 0x80   a folder of that name instead of a file (the content is ignored)
// A later record for the same name replaces the earlier one.
#pragma once

#include <stdlib.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "finding.h"
#include "store/catalogue.h"
#include "store/datafiles.h"

namespace velmorance::fuzz {

inline std::string FileNameFor(uint8_t n) {
  static const std::vector<YearCandidate> candidates = YearCandidates();
  const size_t k = n & 0x1f;
  std::string name;
  if (k >= candidates.size()) {
    name = "U" + std::to_string(k - candidates.size());
  } else {
    const YearCandidate c = candidates[k];
    name = (n & 0x20) ? VolumeFileName("", c.year, c.layout) : PriceFileName("", c.year, c.layout);
  }
  if (n & 0x40) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

// The directory every input of this process is written into, emptied between inputs.
class InputDir {
 public:
  InputDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmorance-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) Finding("mkdtemp failed");
    path_ = pattern;
  }
  ~InputDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

  // Writes the records of the input; returns the files written with their bytes.
  std::map<std::string, std::vector<uint8_t>> Write(const uint8_t* data, size_t size) {
    Clear();
    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, bool> folders;
    size_t at = 0;
    while (at + 3 <= size) {
      const uint8_t n = data[at];
      size_t length = static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2]) << 8;
      at += 3;
      if (length > size - at) length = size - at;
      const std::string name = FileNameFor(n);
      if (n & 0x80) {
        folders[name] = true;
        files.erase(name);
      } else {
        files[name].assign(data + at, data + at + length);
        folders.erase(name);
      }
      at += length;
    }
    for (const auto& [name, is_folder] : folders) std::filesystem::create_directory(path_ / name);
    for (const auto& [name, bytes] : files) {
      std::ofstream out(path_ / name, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return files;
  }

  // Every file is still there with the same bytes.
  bool Unchanged(const std::map<std::string, std::vector<uint8_t>>& files) const {
    for (const auto& [name, bytes] : files) {
      std::ifstream in(path_ / name, std::ios::binary);
      if (!in) return false;
      const std::vector<uint8_t> now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (now != bytes) return false;
    }
    return true;
  }

 private:
  void Clear() {
    for (const auto& e : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(e.path());
  }
  std::filesystem::path path_;
};

}  // namespace velmorance::fuzz
