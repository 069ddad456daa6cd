/*
 * Sorts the files of one folder into year files, user files and those passed over, deletes the
 * last kind from disk, and reports the outcome as text lines. SortOwnFiles does the work in two
 * passes: it first classifies and removes, then runs the data tool's checks on the folder as it
 * now stands, so a file already passed over cannot add findings. Without a year file the second
 * pass is skipped. OwnFilesLines turns the finished report into text and touches no files.
 */
#include "own_files.h"

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/ascii.h"
#include "store/catalogue.h"
#include "store/datafiles.h"
#include "store/hostpath.h"
#include "store/year_codec.h"
#include "tools/data/info_checks.h"

namespace velmorance {

namespace {

namespace fs = std::filesystem;

// The name carries no folder, so it compares directly with a directory entry's file name.
struct YearFileName {
  std::string name;
  int record_length;
};

// The names of the year files the program looks for, with their record lengths.
std::vector<YearFileName> YearFileNames() {
  std::vector<YearFileName> names;
  for (const YearCandidate& c : YearCandidates()) {
    const LayoutInfo info = InfoForLayout(c.layout);
    names.push_back({PriceFileName("", c.year, c.layout), info.PriceRecordLength});
    names.push_back({VolumeFileName("", c.year, c.layout), info.VolumeRecordLength});
  }
  return names;
}

// DJ or VOL, then anything, then .DJA (in any case): a name a person means as a year file.
bool LooksLikeYearFile(std::string_view name) {
  const auto starts = [&](std::string_view head) {
    return name.size() >= head.size() && SameIgnoringCase(name.substr(0, head.size()), head);
  };
  // The length test must precede the substr: for "DJ", size() - 4 would wrap round to a huge
  // position and substr would throw.
  return (starts("DJ") || starts("VOL")) && name.size() > 4 && SameIgnoringCase(name.substr(name.size() - 4), ".DJA");
}

// A user file holds numbers as text: no control bytes but tabs, line ends and the end-of-file
// mark (byte 26), which a file of random bytes has within its first few hundred.
bool HoldsText(const fs::path& path) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return false;
  unsigned char buffer[4096];
  bool text = true;
  // Reading stops after the first block that holds a forbidden byte. Bytes from 0x80 up pass, so
  // accented text in any code page still counts as text.
  for (size_t got; text && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
    for (size_t i = 0; i < got; ++i) {
      const unsigned char c = buffer[i];
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != 26) text = false;
    }
  }
  std::fclose(in);
  return text;
}

std::string SizeText(uintmax_t size) { return std::to_string(size) + (size == 1 ? " byte" : " bytes"); }

}  // namespace

OwnFilesReport SortOwnFiles(const std::string& folder) {
  static const std::vector<YearFileName> year_names = YearFileNames();
  OwnFilesReport report;
  std::error_code ec;
  // The paths are gathered before any file is removed, because deleting entries during a directory
  // iteration leaves it unspecified what the iterator still sees. Sorting gives the report a fixed
  // order.
  std::vector<fs::path> paths;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) paths.push_back(it->path());
  }
  std::sort(paths.begin(), paths.end());
  bool any_year_file = false;
  for (const fs::path& path : paths) {
    const std::string name = path.filename().string();
    const uintmax_t size = fs::file_size(path, ec);
    OwnFile file{name, OwnFile::Kind::PassedOver, ""};
    const auto year_name = std::find_if(year_names.begin(), year_names.end(),
                                        [&](const YearFileName& y) { return SameIgnoringCase(y.name, name); });
    // The first test that matches decides. Size zero comes first because 0 % length is 0, which
    // would let an empty file through as a year file.
    if (ec || size == 0) {
      file.why = "empty";
    } else if (year_name != year_names.end()) {
      const int length = year_name->record_length;
      if (size % static_cast<uintmax_t>(length) == 0) {
        file.kind = OwnFile::Kind::YearFile;
        any_year_file = true;
      } else {
        file.why = "wrong size: " + SizeText(size) + ", not a whole number of its " +
                   std::to_string(length) + "-byte records";
      }
    } else if (LooksLikeYearFile(name)) {
      // Tested before the contents, so that a misnamed year file that happens to hold only text is
      // not kept as a user file.
      file.why = "not a year file name the program reads: DJ or VOL, the year's two digits, N for the long "
                 "layout, .DJA";
    } else if (HoldsText(path)) {
      file.kind = OwnFile::Kind::UserFile;
    } else {
      file.why = "not named like a year file, and not text as a user file is";
    }
    if (file.kind == OwnFile::Kind::PassedOver) fs::remove(path, ec);
    report.files.push_back(std::move(file));
  }
  if (!any_year_file) return report;

  // The data tool's checks, on the year files kept; the first finding about each file.
  const HostPaths host([](std::string_view) { return std::optional<std::string>(); });
  std::map<std::string, std::pair<std::string, int>> first;  // file -> its first finding, how many
  try {
    const std::string data_path = folder.ends_with("/") ? folder : folder + "/";
    for (const datatool::Remark& r : datatool::CheckDataPath(data_path, folder, host)) {
      if (r.kind != datatool::Remark::Kind::Finding) continue;
      // A new entry starts with empty text and count 0, so the first finding sets the text and
      // later ones only raise the count.
      auto& [text, count] = first[fs::path(r.file).filename().string()];
      if (count++ == 0) text = r.week > 0 ? "week " + std::to_string(r.week) + ": " + r.text : r.text;
    }
  } catch (const StoreError& e) {
    // The sorting already done stands: the caller still gets the report, with the failure as a
    // finding under the folder's name.
    report.findings.push_back({folder, std::string("cannot be read: ") + e.what()});
  }
  for (const auto& [name, finding] : first) {
    const auto& [text, count] = finding;
    // The count includes the finding shown: 2 gives "; and 1 more finding", 3 gives "; and 2 more
    // findings".
    report.findings.push_back(
        {name, count > 1 ? text + "; and " + std::to_string(count - 1) + (count == 2 ? " more finding" : " more findings") : text});
  }
  return report;
}

// A tab parts the name from the reason or finding, since a file name may itself contain spaces.
std::string OwnFilesLines(const OwnFilesReport& report) {
  std::string lines;
  for (const OwnFile& f : report.files) {
    switch (f.kind) {
      case OwnFile::Kind::YearFile: lines += "year " + f.name + "\n"; break;
      case OwnFile::Kind::UserFile: lines += "user " + f.name + "\n"; break;
      case OwnFile::Kind::PassedOver: lines += "passed " + f.name + "\t" + f.why + "\n"; break;
    }
  }
  for (const OwnFinding& f : report.findings) lines += "finding " + f.name + "\t" + f.text + "\n";
  return lines;
}

}  // namespace velmorance
