// When an intraday bar is: the forms its timestamp is written in, and the New York day and
// minute it falls on, through the system's zone data (/usr/share/zoneinfo) across every
// daylight-saving change.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "store/year_dates.h"
#include "tools/data/bars_zone.h"

namespace velmorance::datatool {

// A time as written: the date and clock time, and the UTC offset when one was given (Z is 0).
// Without one, the time is read in the zone the bars are said to be in.
struct WrittenTime {
  std::chrono::seconds wall{0};  // the written date and time, counted from 1970-01-01 00:00
  std::optional<std::chrono::seconds> offset;
  bool part_second = false;      // a fraction of a second other than 0 was written
};

// ISO 8601: YYYY-MM-DD (or DD.MM.YYYY), 'T' or a blank, HH:MM or HH:MM:SS (a fraction of a
// second allowed), then Z, +HH:MM, -HH:MM, +HHMM, +HH or nothing; or Unix seconds or
// milliseconds (UTC). nullopt, with why, when it is none.
std::optional<WrittenTime> ParseTimestamp(std::string_view text, std::string* why);

// A date (YYYY-MM-DD, YYYYMMDD or DD.MM.YYYY) and a time (HH:MM, HH:MM:SS or HHMMSS) of two
// columns: a time of no zone.
std::optional<WrittenTime> ParseDateAndTime(std::string_view date, std::string_view time, std::string* why);

// A New York calendar day and the time on its clock.
struct NewYorkTime {
  Date day;
  int minute = 0;  // after midnight
  int second = 0;
};

class NewYorkClock {
 public:
  // The clock for times written without an offset in zone_name; nullopt, with why, when the
  // system's zone data has no such zone (or cannot be read).
  static std::optional<NewYorkClock> For(const std::string& zone_name, std::string* why);

  // The New York time of a written time; nullopt, with why, when a time of no zone does not
  // happen in that zone (skipped when the clocks went forward) or happens twice there (when
  // they went back), or the date is out of the zone data's range.
  std::optional<NewYorkTime> Of(const WrittenTime& time, std::string* why) const;


 private:
  NewYorkClock(ZoneRules written_in, ZoneRules new_york, std::string zone_name)
      : written_in_(std::move(written_in)), new_york_(std::move(new_york)), zone_name_(std::move(zone_name)) {}
  ZoneRules written_in_;
  ZoneRules new_york_;
  std::string zone_name_;
};

}  // namespace velmorance::datatool
