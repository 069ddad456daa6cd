// velmorance-data's reading of intraday bars (import --bars) over a CSV from the input.
//
// The input's first byte chooses how: bit 0 --bar-end; bit 1 --tz with the zone name that the
// input holds up to its first line end (any name at all), the default zone otherwise. The rest
// is the CSV.
// Promises checked: only std::bad_alloc escapes the reading; a read that is not ok says why
// (ending "; nothing written") and one that is ok says nothing; a failure reads no day; every
// day read is a weekday in a week of the years looked for, with as many readings and volumes as
// its layout holds, each reading a number above 0 or closed, each volume a number not below 0
// and 0 for a closed hour, and at least one reading.
#include <cmath>
#include <cstdint>
#include <new>
#include <sstream>
#include <string>

#include "finding.h"
#include "store/datafiles.h"
#include "store/year_dates.h"
#include "tools/data/bars_reader.h"

using velmorance::fuzz::Expect;
namespace dt = velmorance::datatool;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  dt::BarsOptions options;
  options.bar_end = data[0] & 1;
  if (data[0] & 2) {
    const size_t end = rest.find('\n');
    options.zone = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
  }
  std::istringstream in(rest);
  dt::BarsRead read;
  try {
    read = dt::ReadBars(in, options);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::ostringstream err;
  dt::ReportBars(read, "bars.csv", err);
  const std::string report = err.str();
  if (!read.ok()) {
    Expect(report.ends_with("; nothing written\n"), "a read that is not ok without saying so");
    if (read.failure) Expect(read.days.empty(), "a failure that read days");
    return 0;
  }
  Expect(report.empty(), "an ok read with something to report");
  for (const auto& [day, readings] : read.days) {
    Expect(velmorance::WeekdayOf(day) <= 5, "a day that is no weekday");
    const int year = velmorance::WeekYear(velmorance::MondayOf(day));
    Expect(year >= velmorance::kFirstYear && year <= velmorance::kLastYear, "a day in a year not looked for");
    Expect(readings.layout == velmorance::LayoutOfWeek(velmorance::MondayOf(day)), "a day in the other layout");
    const velmorance::LayoutInfo info = velmorance::InfoForLayout(readings.layout);
    Expect(readings.readings.size() == static_cast<size_t>(info.PricesPerDay), "readings that do not fit the day");
    Expect(readings.volumes.size() == static_cast<size_t>(info.VolumesPerDay), "volumes that do not fit the day");
    bool any = false;
    for (const auto& r : readings.readings) {
      any = any || r.has_value();
      Expect(!r || (std::isfinite(*r) && *r > 0), "a reading that is not a number above 0");
    }
    Expect(any, "a day without a reading");
    for (size_t h = 0; h < readings.volumes.size(); ++h) {
      const float v = readings.volumes[h];
      Expect(std::isfinite(v) && v >= 0, "a volume that is not a number of 0 or more");
      Expect(readings.readings[h + 1] || v == 0, "a volume in a closed hour");
    }
  }
  return 0;
}
