// Writing year files: the records of a pair, and files written whole before they take their names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/data/year_pair.h"

namespace velmorance::datatool {

// The PriceFile: record 1 holds the WeekCount and zero bytes after it, then one record a week.
std::vector<uint8_t> EncodePriceFile(const YearPair& pair);
// The VolumeFile: one record a week, the WeekDate in its last 8 bytes.
std::vector<uint8_t> EncodeVolumeFile(const YearPair& pair);

struct FileToWrite {
  std::filesystem::path path;
  std::vector<uint8_t> bytes;
};

// Writes every file whole under a temporary name in its own folder (flushed to the disk), and
// only when all are written renames them, in the order given, onto their names. On a failure
// before the renames, the temporary files are removed and no named file has changed; false
// with the reason in *error (naming the file).
bool WriteFilesWhole(const std::vector<FileToWrite>& files, std::string* error);

}  // namespace velmorance::datatool
