// One pair of year files held in memory: what export reads and import writes.
#pragma once

#include <string>
#include <vector>

#include "store/catalogue.h"
#include "store/hostpath.h"
#include "store/year_codec.h"

namespace velmorance::datatool {

struct YearPair {
  int year = 0;       // two-digit year number, 82..100
  char layout = kShortLayout;  // or kLongLayout
  std::vector<WeekValues> weeks;  // week 1 first
};

// Weeks 1 to Weeks of a catalogued pair, read as the program reads them (bytes past the end of
// a file read as zero). Throws StoreError when a file cannot be opened or read.
YearPair ReadPair(const std::string& data_path, const YearEntry& entry, const HostPaths& host);

}  // namespace velmorance::datatool
