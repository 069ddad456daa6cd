// Files written whole before they take their names: the year files import writes, the CSV
// export writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmorance::datatool {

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
