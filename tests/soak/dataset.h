// The data set of one soak run: year pairs copied from the demo set or written afresh, then
// damaged in the ways a real disk or a careless copy damages them, plus a few UserFiles.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace velmorance::soak {

struct DataSet {
  std::vector<int> years;                // two-digit years of the pairs written (for the F2 year answer)
  std::vector<std::string> user_files;   // names a script may type at the F2 name prompt
  std::string sub_dir;                   // a folder holding more pairs ("" when none), for the no-data prompt
  std::vector<std::string> damage;       // what was done, one line each, for the finding's notes
};

// Fills `dir` (which exists and is empty) from the generator.
// With special_files, some files are FIFOs or links to /dev/zero.
DataSet MakeDataSet(const std::filesystem::path& dir, const std::filesystem::path& demo_dir, std::mt19937_64& rng,
                    bool special_files);

// Every regular file under dir with its bytes, to tell afterwards whether anything changed.
struct FileImage {
  std::string path;
  std::vector<uint8_t> bytes;
  bool operator==(const FileImage&) const = default;
};
std::vector<FileImage> TakeImage(const std::filesystem::path& dir);

}  // namespace velmorance::soak
