// The minutes a file's bars are stamped at, day by day, within the trading hours and outside
// them: the length of a day's bars, and the stamping mistakes that move every reading (bars
// stamped with their end read as stamped with their start, or the other way round, and times
// of another zone read as New York's).
#pragma once

#include <bitset>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/year_dates.h"

namespace velmorance::datatool {

// The minutes after midnight of one New York day that bars are stamped at.
using DayStamps = std::bitset<24 * 60>;

// How often each spacing (minutes, index) lies between two stamps that follow each other.
using Spacings = std::vector<long long>;
void CountSpacings(const DayStamps& stamps, Spacings& counts);

// The most common spacing (the shorter of two as common); 0 for none. A missing bar makes one
// spacing twice as long and leaves the most common one.
int MostCommonSpacing(const Spacings& counts);

// The stamp (0 to length - 1) that most of the stamps lie a whole number of lengths from.
int PhaseOf(const DayStamps& stamps, int length);

// Whether the bars were stamped as the reading takes them: the mistake and its mending when
// the stamps show one, nullopt otherwise. length: each day's bar length; zone: --tz.
std::optional<std::string> StampingMistake(const std::map<Date, DayStamps>& days, const std::map<Date, int>& length,
                                           bool bar_end, const std::string& zone);

}  // namespace velmorance::datatool
