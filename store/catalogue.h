// The YearCatalogue: which years lie on the DataPath, and the choice of the starting year.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmorance {

struct Session;

struct YearEntry {
  int16_t Year = 0;    // two-digit year number, 82..100
  int16_t Weeks = 0;   // WeekCount of the PriceFile
  char Layout = ' ';   // " " ShortLayout, "N" LongLayout
  std::string FirstDate;  // WeekDate of week 1
  std::string LastDate;   // WeekDate of week Weeks
};

struct YearCatalogue {
  std::vector<YearEntry> entries;  // entry i (from 1) is entries[i - 1]
  int16_t N() const { return static_cast<int16_t>(entries.size()); }
  const YearEntry& operator[](int i) const { return entries.at(static_cast<size_t>(i - 1)); }
};

void ScanDataPath(Session& s);
void SelectStartYear(Session& s);

}  // namespace velmorance
