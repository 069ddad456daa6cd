// The user's own files, as the page copied them into its folder: which the program takes as
// year files and as user files, which it passes over and why, and what the data tool's checks
// of `info` find in the year files it takes, so that the page can say so before a year is shown.
#pragma once

#include <string>
#include <vector>

namespace velmorance {

struct OwnFile {
  enum class Kind { YearFile, UserFile, PassedOver };
  std::string name;
  Kind kind;
  std::string why;  // for one passed over: empty, not named like a year file, wrong size
};

struct OwnFinding {
  std::string name;  // the file it is about, as in the folder
  std::string text;  // the first finding about it, and how many more there are
};

struct OwnFilesReport {
  std::vector<OwnFile> files;          // by name
  std::vector<OwnFinding> findings;    // at most one a file, by name
};

// Sorts the files directly in `folder` and removes the ones passed over from it (they are the
// page's copies, never the user's own files), so that the program reads none of them. A year
// file is one of the names the program looks for, of a size its records fill; a user file is
// any other file that holds text. The findings are those of the data tool's checks of the year
// files kept (notes are left out).
OwnFilesReport SortOwnFiles(const std::string& folder);

// The report as lines for the page: "year NAME", "user NAME", "passed NAME\tWHY",
// "finding NAME\tTEXT".
std::string OwnFilesLines(const OwnFilesReport& report);

}  // namespace velmorance
