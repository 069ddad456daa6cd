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
// The tool writes the record format itself and needs nothing beyond the standard library.
#include <array>
#include <bit>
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

namespace {

using std::chrono::sys_days;
using Days = std::chrono::days;
namespace chr = std::chrono;

// The data set runs from the week of Monday 3 May 1982 to the last week of 1989. A week
// belongs to the year of its Thursday; from the week of Monday 30 September 1985 on (the
// exchange opened at 9:30 from then) the long layout holds one more reading a day.
constexpr sys_days kFirstMonday = chr::year{1982} / chr::May / 3;
constexpr sys_days kLongFrom = chr::year{1985} / chr::September / 30;
constexpr int kLastYear = 1989;
constexpr int kUserFileYear = 1983;  // AVG10.DAT starts with week 1 of this year
constexpr int kAverageWeeks = 10;

struct Layout {
  const char* suffix;  // in the file names
  const char* name;
  int pricesPerDay;    // opening value, then the hourly values; the last is the close
  int volumesPerDay;   // hourly volumes
  int PriceRecordLength() const { return 20 * pricesPerDay; }
  int VolumeRecordLength() const { return 20 * volumesPerDay + 8; }
};
constexpr Layout kShort{"", "short", 7, 6};
constexpr Layout kLong{"N", "long", 8, 7};

struct DayClose {
  sys_days day;
  double close;
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "velmorance-demo: %s\n", what.c_str());
  std::exit(1);
}

int YearOf(sys_days d) { return int(chr::year_month_day{d}.year()); }
unsigned WeekdayOf(sys_days d) { return chr::weekday{d}.iso_encoding(); }  // 1 Monday .. 7 Sunday

std::string IsoText(sys_days d) {
  const chr::year_month_day ymd{d};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()));
  return text;
}

// "MM-DD-YY", the form of a WeekDate.
std::string WeekDateText(sys_days d) {
  const chr::year_month_day ymd{d};
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%02d", unsigned(ymd.month()), unsigned(ymd.day()),
                int(ymd.year()) % 100);
  return text;
}

std::optional<sys_days> ParseIsoDate(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto number = [&](size_t from, size_t count) -> std::optional<int> {
    int n = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      n = n * 10 + (s[i] - '0');
    }
    return n;
  };
  const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (!y || !m || !d) return std::nullopt;
  const chr::year_month_day ymd{chr::year{*y}, chr::month(unsigned(*m)), chr::day(unsigned(*d))};
  if (!ymd.ok()) return std::nullopt;
  return sys_days{ymd};
}

std::vector<DayClose> ReadCloses(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path + ": cannot open: " + std::strerror(errno));
  std::vector<DayClose> closes;
  std::string line;
  int lineNumber = 0;
  auto bad = [&](const std::string& what) {
    Fail(path + ":" + std::to_string(lineNumber) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNumber == 1) {
      if (line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
      if (line != "date,close") bad("expected the header \"date,close\", found \"" + line + "\"");
      continue;
    }
    if (line.empty()) continue;
    const size_t comma = line.find(',');
    if (comma == std::string::npos || line.find(',', comma + 1) != std::string::npos)
      bad("expected \"YYYY-MM-DD,close\", found \"" + line + "\"");
    const auto day = ParseIsoDate(std::string_view(line).substr(0, comma));
    if (!day) bad("not a date: \"" + line.substr(0, comma) + "\"");
    if (WeekdayOf(*day) > 5) bad(IsoText(*day) + " is not a weekday");
    const std::string field = line.substr(comma + 1);
    char* end = nullptr;
    errno = 0;
    const double close = std::strtod(field.c_str(), &end);
    if (field.empty() || *end != '\0' || errno != 0 || !std::isfinite(close) || close <= 0)
      bad("not a positive number: \"" + field + "\"");
    if (!closes.empty() && *day <= closes.back().day)
      bad(IsoText(*day) + " does not come after " + IsoText(closes.back().day));
    closes.push_back({*day, close});
  }
  if (in.bad()) Fail(path + ": read error");
  if (lineNumber == 0) Fail(path + ": empty file");
  return closes;
}

// One pair of year files: consecutive weeks of one year in one layout.
struct Pair {
  int year;
  const Layout* layout;
  sys_days firstMonday;
  int weeks;
  std::string PriceName() const {
    return "DJ" + std::to_string(year % 100 + 100).substr(1) + layout->suffix + ".DJA";
  }
  std::string VolumeName() const {
    return "VOL" + std::to_string(year % 100 + 100).substr(1) + layout->suffix + ".DJA";
  }
};

std::vector<Pair> PlanPairs() {
  std::vector<Pair> pairs;
  for (sys_days monday = kFirstMonday; YearOf(monday + Days{3}) <= kLastYear; monday += Days{7}) {
    const int year = YearOf(monday + Days{3});
    const Layout* layout = monday >= kLongFrom ? &kLong : &kShort;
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
    const sys_days from = std::max(sys_days{chr::year{year} / 1 / 1}, kFirstMonday);
    for (sys_days d = from; YearOf(d) == year; d += Days{1})
      if (WeekdayOf(d) == 4) ++thursdays;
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
void SynthesizeVolumes(Noise& noise, sys_days day, double previous, double close, float* out,
                       int count) {
  static constexpr std::array<double, 6> kShortShape{1.35, 1.0, 0.85, 0.8, 0.9, 1.1};
  static constexpr std::array<double, 7> kLongShape{1.4, 1.05, 0.9, 0.8, 0.8, 0.95, 1.1};
  const double years = double((day - kFirstMonday).count()) / 365.25;
  const double level = 12000.0 * std::pow(2.5, years / 7.66);
  const double move = std::fabs(std::log(close / previous));
  const double dayLevel = level * std::exp(0.12 * noise.Normal()) * (1.0 + 12.0 * move);
  const double* shape = count == 6 ? kShortShape.data() : kLongShape.data();
  for (int h = 0; h < count; ++h)
    out[h] = float(std::max(1.0, std::round(dayLevel * shape[h] * std::exp(0.08 * noise.Normal()))));
}

void PutU32(std::vector<unsigned char>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = (unsigned char)(v >> (8 * i));
}
void PutFloat(std::vector<unsigned char>& bytes, size_t at, float v) {
  PutU32(bytes, at, std::bit_cast<uint32_t>(v));
}

void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail(path.string() + ": cannot create: " + std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int writeErrno = errno;
  if (std::fclose(f) != 0 || !written)
    Fail(path.string() + ": cannot write: " + std::strerror(written ? errno : writeErrno));
}

struct DataSet {
  std::vector<DayClose> closes;
  std::map<sys_days, size_t> index;  // day -> position in closes
};

// The close of the last trading day of the week of `monday` (its Friday close, or an earlier
// day's when the Friday had no trading).
std::optional<double> WeekClose(const DataSet& data, sys_days monday) {
  std::optional<double> last;
  for (int d = 0; d < 5; ++d)
    if (auto f = data.index.find(monday + Days{d}); f != data.index.end())
      last = data.closes[f->second].close;
  return last;
}

void WritePair(const std::filesystem::path& dir, const Pair& pair,
                              const DataSet& data, Noise& noise) {
  const Layout& lay = *pair.layout;
  const size_t priceLen = lay.PriceRecordLength(), volumeLen = lay.VolumeRecordLength();
  std::vector<unsigned char> prices((pair.weeks + 1) * priceLen, 0);
  std::vector<unsigned char> volumes(pair.weeks * volumeLen, 0);
  prices[0] = (unsigned char)(pair.weeks & 0xFF);
  prices[1] = (unsigned char)((pair.weeks >> 8) & 0xFF);

  int closedDays = 0;
  std::vector<float> dayPrices(lay.pricesPerDay), dayVolumes(lay.volumesPerDay);
  for (int w = 1; w <= pair.weeks; ++w) {
    const sys_days monday = pair.firstMonday + Days{7 * (w - 1)};
    const size_t priceRecord = w * priceLen, volumeRecord = (w - 1) * volumeLen;
    for (int d = 0; d < 5; ++d) {
      const auto found = data.index.find(monday + Days{d});
      if (found == data.index.end()) {  // no close: a day without trading stays all zero
        ++closedDays;
        continue;
      }
      const double close = data.closes[found->second].close;
      const double previous = data.closes[found->second - 1].close;  // exists: checked in main
      SynthesizePrices(noise, previous, close, dayPrices.data(), lay.pricesPerDay);
      SynthesizeVolumes(noise, monday + Days{d}, previous, close, dayVolumes.data(),
                        lay.volumesPerDay);
      for (int h = 0; h < lay.pricesPerDay; ++h)
        PutFloat(prices, priceRecord + 4 * (d * lay.pricesPerDay + h), dayPrices[h]);
      for (int h = 0; h < lay.volumesPerDay; ++h)
        PutFloat(volumes, volumeRecord + 4 * (d * lay.volumesPerDay + h), dayVolumes[h]);
    }
    const std::string date = WeekDateText(monday + Days{7});
    std::memcpy(&volumes[volumeRecord + volumeLen - 8], date.data(), 8);
  }
  WriteFile(dir / pair.VolumeName(), volumes);
  WriteFile(dir / pair.PriceName(), prices);

  const std::string first = WeekDateText(pair.firstMonday + Days{7});
  const std::string last = WeekDateText(pair.firstMonday + Days{7 * pair.weeks});
  std::printf("%-9s %-10s %d %-5s layout %2d weeks, WeekDate %s to %s, %2d closed days\n",
              pair.PriceName().c_str(), pair.VolumeName().c_str(), pair.year, lay.name,
              pair.weeks, first.c_str(), last.c_str(), closedDays);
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
  const sys_days lastFriday = pairs.back().firstMonday + Days{7 * (pairs.back().weeks - 1) + 4};
  if (data.closes.empty() || data.closes.front().day >= kFirstMonday)
    Fail(std::string(argv[1]) + ": needs a close before " + IsoText(kFirstMonday) +
         " (the first day's values start from the previous close)");
  if (data.closes.back().day < lastFriday)
    Fail(std::string(argv[1]) + ": the closes end on " + IsoText(data.closes.back().day) +
         ", before " + IsoText(lastFriday) + ", the last day of the data set");

  const std::filesystem::path dir = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Fail(dir.string() + ": cannot create the directory: " + ec.message());

  // The weekly closes of the whole data set, and where week 1 of the user file's year lies.
  // A week without any trading day (none in the real data) repeats the previous week's close.
  std::vector<double> weekCloses;
  std::optional<size_t> userFirst;
  for (const Pair& p : pairs) {
    if (p.year == kUserFileYear && !userFirst) userFirst = weekCloses.size();
    for (int w = 0; w < p.weeks; ++w) {
      const auto close = WeekClose(data, p.firstMonday + Days{7 * w});
      weekCloses.push_back(close ? *close : (weekCloses.empty() ? 0.0 : weekCloses.back()));
    }
  }
  if (!userFirst || *userFirst + 1 < kAverageWeeks) Fail("internal error: user file start");

  // AVG10.DAT: the 10-week moving average of the weekly closes (the Friday close, or the last
  // close of a week whose Friday had no trading), one value per week from week 1 of 1983 to the
  // last week of the data set, one number a line with CR LF.
  std::string avg;
  for (size_t i = *userFirst; i < weekCloses.size(); ++i) {
    double sum = 0;
    for (size_t j = i + 1 - kAverageWeeks; j <= i; ++j) sum += weekCloses[j];
    char line[32];
    std::snprintf(line, sizeof line, "%.2f\r\n", sum / kAverageWeeks);
    avg += line;
  }
  // Written before the year files so that DJ89N.DJA, the build's mark of a finished data set,
  // comes last.
  WriteFile(dir / "AVG10.DAT", std::vector<unsigned char>(avg.begin(), avg.end()));

  Noise noise;
  for (const Pair& p : pairs) WritePair(dir, p, data, noise);
  std::printf("AVG10.DAT %zu weekly values from week 1 of %d: the %d-week moving average of the "
              "Friday closes\n",
              weekCloses.size() - *userFirst, kUserFileYear, kAverageWeeks);
  return 0;
}
