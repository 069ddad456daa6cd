// The golden replays: each one's name (its folder under tests/golden/), the data it runs on,
// the adapter and the key script; and the data sets of the replays that do not use the demo.
// The replay test compares their captures; other tests look at the same screens.
#pragma once

#include <filesystem>
#include <ostream>

#include "support/year_files.h"

namespace velmorance::testing {

enum class Data { Demo, Fixture, Years1982To2026, Empty };

struct GoldenCase {
  const char* name;
  Data data;
  const char* adapter;
  const char* keys;
};

inline void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// Title key, a year from the list, the help key, then the display and its keys.
inline const GoldenCase kCases[] = {
    // 1985's ShortLayout part (entry 4), across into its LongLayout part and back, a year each way.
    {"listing-1985", Data::Demo, "ega", " 4{Enter} L{Right}{Left}{PgUp}{PgDn}{Down}{Up}{F1}Lx"},
    {"plot52-ega", Data::Demo, "ega", " 7{Enter} W{Left}{Up}{PgUp}{F1}L{F1}Wx"},
    {"plot60-ega", Data::Demo, "ega", " 7{Enter} D{Up}{Up}{Right}{PgDn}x"},
    {"plots-cga", Data::Demo, "cga", " 7{Enter} W{Left}{F1}D{Up}x"},
    {"mono", Data::Demo, "mono", " 7{Enter} W x"},
    // Open, replace (with a name that is not found, then found), close, a year not in the data.
    {"overlay", Data::Demo, "ega",
     " 7{Enter} W{F2}83{Enter}wAVG10.DAT{Enter}{Left}{F1}D{F2}r86{Enter}dnothere.dat{Enter}yAVG10.DAT{Enter}"
     "{F2}c{F2}99{Enter} x"},
    // Before the first year, then past the last one, in the listing and on a plot.
    {"end-of-data", Data::Demo, "ega",
     " 1{Enter} L{PgUp} {PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn}{PgDn} {F1}W{PgDn} x"},
    {"fixture-layouts", Data::Fixture, "ega",
     " 2{Enter} L{Right}{Right}{Left}{Left}{PgDn}{PgUp}{F1}W{Left}{F1}D{PgUp}{F1}Lx"},
    {"fixture-cga", Data::Fixture, "cga", " 4{Enter} W{Left}{F1}D{Left}x"},
    {"no-data", Data::Empty, "ega", " {Enter}nowhere{Enter}x{Enter}"},
    // The year list in columns; 2001 (entry 21) back a year into 2000 and on into 2001, both
    // plots across the year end, and 2001 answered in four digits as the alignment year.
    {"years-1982-2026", Data::Years1982To2026, "ega",
     " 21{Enter} L{PgUp}{Right}{Right}{F1}D{F1}W{F2}2001{Enter}wnothere.dat{Enter}nx"},
};

// A small data set of both layouts: 1984, both parts of 1985 and 1986, a few weeks each.
inline void WriteFixture(const std::filesystem::path& dir) {
  WriteYearFiles(dir, {.year = 84, .layout = ' ', .weeks = 8});
  WriteYearFiles(dir, {.year = 85, .layout = ' ', .weeks = 6});
  WriteYearFiles(dir, {.year = 85, .layout = 'N', .weeks = 5});
  WriteYearFiles(dir, {.year = 86, .layout = 'N', .weeks = 7});
}

// Every year from 1982 to 2026, both parts of 1985: 46 entries, 45 on the year list.
inline void WriteYears1982To2026(const std::filesystem::path& dir) {
  for (int y = 82; y <= 85; ++y) WriteYearFiles(dir, {.year = y, .layout = ' ', .weeks = y == 85 ? 39 : 52});
  for (int y = 85; y <= 126; ++y) WriteYearFiles(dir, {.year = y, .layout = 'N', .weeks = y == 85 ? 13 : 52});
}

}  // namespace velmorance::testing
