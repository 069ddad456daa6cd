// The YearCatalogue: which years lie on the DataPath.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/hostpath.h"

namespace velmorance {

struct YearEntry {
  int16_t Year = 0;    // year number, 82..149 (100 is 2000, 101 is 2001)
  int16_t Weeks = 0;   // WeekCount of the PriceFile
  char Layout = ' ';   // " " ShortLayout, "N" LongLayout
  std::string FirstDate;  // WeekDate of week 1
  std::string LastDate;   // WeekDate of week Weeks
};

struct YearCatalogue {
  std::vector<YearEntry> entries;  // entry i (from 1) is entries[i - 1]
  int16_t N() const { return static_cast<int16_t>(entries.size()); }
  const YearEntry& operator[](int i) const { return entries.at(static_cast<size_t>(i - 1)); }
  int Weeks(int entry) const { return (*this)[entry].Weeks; }
  // The first entry of the year, 0 when the year is not in the catalogue.
  int EntryOfYear(int year) const;
};

// The pairs the scan looks for: ShortLayout names for 82 to 85, LongLayout names for 85 to
// 149 (the calendar's years 1985 to 2049); 69 in all, in ascending Year. The catalogue holds
// as many entries as the scan finds, so it has room for every candidate.
struct YearCandidate {
  int16_t year;
  char layout;
};
std::vector<YearCandidate> YearCandidates();

// The pairs found on the DataPath, in ascending Year (ShortLayout before LongLayout for 1985).
// A pair whose PriceFile holds a WeekCount below 1 is left out like a missing one. Throws
// StoreError for a file that exists but cannot be read.
YearCatalogue ScanDataPath(const std::string& data_path, const HostPaths& host);

}  // namespace velmorance
