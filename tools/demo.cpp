// velmorance-demo: writes the demo data set from the real daily closes of the DJIA.
//
//   velmorance-demo CLOSES.CSV OUTDIR
//
// CLOSES.CSV has the header "date,close" and one line "YYYY-MM-DD,close" per trading day in
// ascending order. OUTDIR (created when missing) receives the year files DJ82.DJA/VOL82.DJA to
// DJ85.DJA/VOL85.DJA (short layout), DJ85N.DJA/VOL85N.DJA to DJ89N.DJA/VOL89N.DJA (long layout)
// and the sample user file AVG10.DAT. Every file is written anew; DJ89N.DJA comes last.
//
// What is real and what is made up: each day's last price value is the real close. The opening
// value, the hourly values and all volumes are synthesized from a fixed seed, so every run
// writes the same bytes. A weekday without a close is a day without trading: all its values 0.
//
// The records are written by the store's codec, the dates by the store's calendar of the year
// files, the same as the data tool's.
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/datafiles.h"
#include "store/year_codec.h"
#include "store/year_dates.h"

namespace {

using velmorance::Date;
using velmorance::WeekValues;

using Days = std::chrono::days;
namespace chr = std::chrono;

// The data set runs from the week of Monday 3 May 1982 to the last week of 1989. A week
// belongs to the year of its Thursday; from the week of Monday 30 September 1985 on (the
// exchange opened at 9:30 from then) the long layout holds one more reading a day.
constexpr Date kFirstMonday = chr::year{1982} / chr::May / 3;
constexpr int kLastDataYear = 1989;
constexpr int kUserFileYear = 1983;  // AVG10.DAT starts with week 1 of this year
constexpr int kAverageWeeks = 10;

struct DayClose {
  Date day;
  double close;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "velmorance-demo: %s\n", what.c_str());
  std::exit(1);
}

std::vector<DayClose> ReadCloses(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path + ": cannot open: " + std::strerror(errno));
  std::vector<DayClose> closes;
  std::string line;
  int line_number = 0;
  auto bad = [&](const std::string& what) {
    Fail(path + ":" + std::to_string(line_number) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line_number == 1) {
      if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
      if (line != "date,close") bad("expected the header \"date,close\", found \"" + line + "\"");
      continue;
    }
    if (line.empty()) continue;
    const size_t comma = line.find(',');
    if (comma == std::string::npos || line.find(',', comma + 1) != std::string::npos)
      bad("expected \"YYYY-MM-DD,close\", found \"" + line + "\"");
    const auto day = velmorance::ParseIsoDate(std::string_view(line).substr(0, comma));
    if (!day) bad("not a date: \"" + line.substr(0, comma) + "\"");
    if (velmorance::WeekdayOf(*day) > velmorance::kDaysPerWeek) bad(velmorance::IsoDate(*day) + " is not a weekday");
    const std::string field = line.substr(comma + 1);
    char* end = nullptr;
    errno = 0;
    const double close = std::strtod(field.c_str(), &end);
    if (field.empty() || *end != '\0' || errno != 0 || !std::isfinite(close) || close <= 0)
      bad("not a positive number: \"" + field + "\"");
    if (!closes.empty() && *day <= closes.back().day)
      bad(velmorance::IsoDate(*day) + " does not come after " + velmorance::IsoDate(closes.back().day));
    closes.push_back({*day, close});
  }
  if (in.bad()) Fail(path + ": read error");
  if (line_number == 0) Fail(path + ": empty file");
  return closes;
}

// One pair of year files: consecutive weeks of one year in one layout.
struct Pair {
  int year;     // 1982 ..
  char layout;  // velmorance::kShortLayout or kLongLayout
  Date first_monday;
  int weeks;
  std::string PriceName() const { return velmorance::PriceFileName("", velmorance::YearNumberOf(year), layout); }
  std::string VolumeName() const { return velmorance::VolumeFileName("", velmorance::YearNumberOf(year), layout); }
};

std::vector<Pair> PlanPairs() {
  std::vector<Pair> pairs;
  for (Date monday = kFirstMonday; velmorance::WeekYear(monday) <= kLastDataYear; monday += Days{7}) {
    const int year = velmorance::WeekYear(monday);
    const char layout = velmorance::LayoutOfWeek(monday);
    if (pairs.empty() || pairs.back().year != year || pairs.back().layout != layout)
      pairs.push_back({year, layout, monday, 0});
    ++pairs.back().weeks;
  }
  return pairs;
}

// The week counts must be those of the calendar: a year has one week for each of its Thursdays
// (from the first week of the data set on).
void CheckWeekCounts(const std::vector<Pair>& pairs) {
  std::map<int, int> planned;
  for (const Pair& p : pairs) planned[p.year] += p.weeks;
  for (const auto& [year, weeks] : planned) {
    int thursdays = 0;
    const Date from = std::max(Date{chr::year{year} / 1 / 1}, kFirstMonday);
    for (Date d = from; velmorance::YearOf(d) == year; d += Days{1})
      if (velmorance::WeekdayOf(d) == 4) ++thursdays;
    if (thursdays != weeks) {
      std::fprintf(stderr, "velmorance-demo: internal error: %d has %d Thursdays but %d weeks\n",
                   year, thursdays, weeks);
      std::exit(2);
    }
  }
}

// A fixed-seed source of normal deviates. mt19937_64's output is the same on every platform;
// the conversion to normal deviates is done here so that the bytes written are, too.
class Noise {
 public:
  double Normal() {
    if (spare_) {
      const double v = *spare_;
      spare_.reset();
      return v;
    }
    const double u1 = (double(engine_() >> 11) + 1.0) / 9007199254740993.0;  // (0, 1]
    const double u2 = double(engine_() >> 11) / 9007199254740992.0;          // [0, 1)
    const double r = std::sqrt(-2.0 * std::log(u1));
    spare_ = r * std::sin(2.0 * M_PI * u2);
    return r * std::cos(2.0 * M_PI * u2);
  }
  double Uniform() { return double(engine_() >> 11) / 9007199254740992.0; }

 private:
  std::mt19937_64 engine_{19820503};
  std::optional<double> spare_;
};

float Cents(double value) { return float(std::round(value * 100.0) / 100.0); }

// Opening and hourly values of a trading day: a random bridge from the previous close to the
// day's close. The opening value lies a little way from the previous close; the hourly values
// wander and arrive exactly at the real close. Days of large moves wander more.
void SynthesizePrices(Noise& noise, double previous, double close, float* out, int count) {
  const int steps = count - 1;
  const double move = std::fabs(std::log(close / previous));
  const double open = previous + (close - previous) * 0.25 * noise.Uniform() +
                      previous * 0.0012 * noise.Normal();
  const double sigma = previous * (0.006 + 0.12 * move) / std::sqrt(double(steps));
  std::vector<double> walk(steps + 1, 0.0);
  for (int k = 1; k <= steps; ++k) walk[k] = walk[k - 1] + sigma * noise.Normal();
  out[0] = Cents(open);
  for (int k = 1; k < steps; ++k) {
    const double bridge = open + walk[k] + (double(k) / steps) * (close - open - walk[steps]);
    out[k] = Cents(std::max(bridge, 1.0));
  }
  out[steps] = float(close);  // the real close, unrounded
}

// Hourly volumes in thousands of shares: a level rising from about 12,000 an hour in 1982 to
// about 30,000 in 1989, more in the first and last hours, and more on days of large moves.
void SynthesizeVolumes(Noise& noise, Date day, double previous, double close, float* out,
                       int count) {
  // One weight an hour, for the short layout's hours and the long layout's.
  static constexpr std::array<double, 6> kShortShape{1.35, 1.0, 0.85, 0.8, 0.9, 1.1};
  static constexpr std::array<double, 7> kLongShape{1.4, 1.05, 0.9, 0.8, 0.8, 0.95, 1.1};
  if (count != int(kShortShape.size()) && count != int(kLongShape.size()))
    Fail("internal error: no hourly shape for days of " + std::to_string(count) + " hours");
  const double years = double((day - kFirstMonday).count()) / 365.25;
  const double level = 12000.0 * std::pow(2.5, years / 7.66);
  const double move = std::fabs(std::log(close / previous));
  const double day_level = level * std::exp(0.12 * noise.Normal()) * (1.0 + 12.0 * move);
  const double* shape = count == int(kShortShape.size()) ? kShortShape.data() : kLongShape.data();
  for (int h = 0; h < count; ++h)
    out[h] = float(std::max(1.0, std::round(day_level * shape[h] * std::exp(0.08 * noise.Normal()))));
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail(path.string() + ": cannot create: " + std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int write_errno = errno;
  if (std::fclose(f) != 0 || !written)
    Fail(path.string() + ": cannot write: " + std::strerror(written ? errno : write_errno));
}

struct DataSet {
  std::vector<DayClose> closes;
  std::map<Date, size_t> index;  // day -> position in closes
};

// The close of the last trading day of the week of `monday` (its Friday close, or an earlier
// day's when the Friday had no trading).
std::optional<double> WeekClose(const DataSet& data, Date monday) {
  std::optional<double> last;
  for (int d = 0; d < velmorance::kDaysPerWeek; ++d)
    if (auto f = data.index.find(monday + Days{d}); f != data.index.end())
      last = data.closes[f->second].close;
  return last;
}

void WritePair(const std::filesystem::path& dir, const Pair& pair, const DataSet& data, Noise& noise) {
  const velmorance::LayoutInfo info = velmorance::InfoForLayout(pair.layout);
  const int prices_per_day = info.PricesPerDay;    // the opening, then the hourly values; the last is the close
  const int volumes_per_day = info.VolumesPerDay;  // hourly volumes
  std::vector<WeekValues> weeks;
  int closed_days = 0;
  for (int w = 1; w <= pair.weeks; ++w) {
    const Date monday = pair.first_monday + Days{7 * (w - 1)};
    WeekValues& week = weeks.emplace_back(velmorance::ClosedWeek(pair.layout));
    for (int d = 0; d < velmorance::kDaysPerWeek; ++d) {
      const auto found = data.index.find(monday + Days{d});
      if (found == data.index.end()) {  // no close: a day without trading stays all zero
        ++closed_days;
        continue;
      }
      const double close = data.closes[found->second].close;
      const double previous = data.closes[found->second - 1].close;  // exists: checked in main
      SynthesizePrices(noise, previous, close, &week.prices[size_t(d * prices_per_day)], prices_per_day);
      SynthesizeVolumes(noise, monday + Days{d}, previous, close, &week.volumes[size_t(d * volumes_per_day)],
                        volumes_per_day);
    }
    week.week_date = velmorance::WeekDateText(monday + Days{7});
  }
  WriteFile(dir / pair.VolumeName(), velmorance::EncodeVolumeFile(pair.layout, weeks));
  WriteFile(dir / pair.PriceName(), velmorance::EncodePriceFile(pair.layout, weeks));

  std::printf("%-9s %-10s %d %-5s layout %2d weeks, WeekDate %s to %s, %2d closed days\n",
              pair.PriceName().c_str(), pair.VolumeName().c_str(), pair.year, info.Name, pair.weeks,
              weeks.front().week_date.c_str(), weeks.back().week_date.c_str(), closed_days);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: velmorance-demo CLOSES.CSV OUTDIR\n");
    return 2;
  }
  DataSet data;
  data.closes = ReadCloses(argv[1]);
  for (size_t i = 0; i < data.closes.size(); ++i) data.index[data.closes[i].day] = i;

  const std::vector<Pair> pairs = PlanPairs();
  CheckWeekCounts(pairs);
  const Date last_friday = pairs.back().first_monday + Days{7 * (pairs.back().weeks - 1) + 4};
  if (data.closes.empty() || data.closes.front().day >= kFirstMonday)
    Fail(std::string(argv[1]) + ": needs a close before " + velmorance::IsoDate(kFirstMonday) +
         " (the first day's values start from the previous close)");
  if (data.closes.back().day < last_friday)
    Fail(std::string(argv[1]) + ": the closes end on " + velmorance::IsoDate(data.closes.back().day) +
         ", before " + velmorance::IsoDate(last_friday) + ", the last day of the data set");

  const std::filesystem::path dir = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Fail(dir.string() + ": cannot create the directory: " + ec.message());

  // The weekly closes of the whole data set, and where week 1 of the user file's year lies.
  // A week without any trading day (none in the real data) repeats the previous week's close.
  std::vector<double> week_closes;
  std::optional<size_t> user_first;
  for (const Pair& p : pairs) {
    if (p.year == kUserFileYear && !user_first) user_first = week_closes.size();
    for (int w = 0; w < p.weeks; ++w) {
      const auto close = WeekClose(data, p.first_monday + Days{7 * w});
      week_closes.push_back(close ? *close : (week_closes.empty() ? 0.0 : week_closes.back()));
    }
  }
  if (!user_first || *user_first + 1 < kAverageWeeks) Fail("internal error: user file start");

  // AVG10.DAT: the 10-week moving average of the weekly closes (the Friday close, or the last
  // close of a week whose Friday had no trading), one value per week from week 1 of 1983 to the
  // last week of the data set, one number a line with CR LF.
  std::string avg;
  for (size_t i = *user_first; i < week_closes.size(); ++i) {
    double sum = 0;
    for (size_t j = i + 1 - kAverageWeeks; j <= i; ++j) sum += week_closes[j];
    char line[32];
    std::snprintf(line, sizeof line, "%.2f\r\n", sum / kAverageWeeks);
    avg += line;
  }
  // Written before the year files so that DJ89N.DJA, the build's mark of a finished data set,
  // comes last.
  WriteFile(dir / "AVG10.DAT", std::vector<uint8_t>(avg.begin(), avg.end()));

  Noise noise;
  for (const Pair& p : pairs) WritePair(dir, p, data, noise);
  std::printf("AVG10.DAT %zu weekly values from week 1 of %d: the %d-week moving average of the "
              "Friday closes\n",
              week_closes.size() - *user_first, kUserFileYear, kAverageWeeks);
  return 0;
}
