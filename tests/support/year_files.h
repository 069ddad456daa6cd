// Fixture data for tests: a scratch directory and a writer of one year's PriceFile/VolumeFile pair.
//
//   testing::TempDir dir;
//   testing::WriteYearFiles(dir.path(), {.year = 85, .layout = 'N', .weeks = 13});
//   s.DataPath = dir.DataPath();
//
// The writer encodes the records itself (little-endian, byte by byte), independently of the
// program's reader, so a test compares the reader against the file format and not against itself.
// By default every value tells where it came from (see DefaultPrice, DefaultVolume, DefaultDate).
#pragma once

#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmorance::testing {

// A fresh directory under the system's temporary directory, removed with its contents when the
// object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmorance-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The directory as a DataPath: a host path ending in the separator.
  std::string DataPath() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

// Price value of week w (from 1), day d (1 Monday .. 5 Friday), hour slot h (1 is the opening):
// 1000 + 10 w + d + h / 4, exact in single precision.
inline float DefaultPrice(int week, int day, int slot) {
  return 1000.0f + 10.0f * static_cast<float>(week) + static_cast<float>(day) + static_cast<float>(slot) / 4.0f;
}
// Volume value of week w, day d, hour slot h: 1000 d + 10 w + h.
inline float DefaultVolume(int week, int day, int slot) {
  return static_cast<float>(1000 * day + 10 * week + slot);
}
// WeekDate of week w as "MM-DD-YY": the Monday after the week, with week 1 the week of the
// year's first Monday. year is the two-digit year number (100 is 2000).
inline std::string DefaultDate(int year, int week) {
  using namespace std::chrono;
  const sys_days first_monday{::std::chrono::year{1900 + year} / January / Monday[1]};
  const year_month_day ymd{first_monday + days{7 * week}};
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%02d", static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()) % 100);
  return text;
}

using ValueAt = std::function<float(int week, int day, int slot)>;

struct FixtureYear {
  int year = 83;      // two-digit year number, 82..100
  char layout = ' ';  // ' ' ShortLayout (7 prices, 6 volumes a day), 'N' LongLayout (8 and 7)
  int weeks = 52;     // weeks written to the PriceFile
  std::optional<int16_t> week_count{};  // WeekCount in PriceFile record 1; default: weeks
  std::optional<int> volume_records{};  // VolumeFile records written; default: weeks
  ValueAt price{};                    // default: DefaultPrice
  ValueAt volume{};                   // default: DefaultVolume
  std::function<std::string(int week)> date{};  // default: DefaultDate(year, week); cut or NUL-padded to 8
  bool lower_case = false;            // write dj83.dja / vol83.dja instead of DJ83.DJA / VOL83.DJA
};

struct YearFilePaths {
  std::filesystem::path price;
  std::filesystem::path volume;
};

namespace detail {
inline void PutSingle(std::vector<uint8_t>& out, size_t offset, float value) {
  uint32_t bits;  // memcpy rather than std::bit_cast, which not every standard library has
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) out[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (8 * i));
}
inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path.string());
}
}  // namespace detail

// Writes the pair described by pair_files into dir and returns the two paths.
inline YearFilePaths WriteYearFiles(const std::filesystem::path& dir, const FixtureYear& pair_files) {
  const bool long_layout = pair_files.layout == 'N';
  const int prices_per_day = long_layout ? 8 : 7;
  const int volumes_per_day = long_layout ? 7 : 6;
  const size_t price_length = static_cast<size_t>(20 * prices_per_day);
  const size_t volume_length = static_cast<size_t>(20 * volumes_per_day + 8);
  const ValueAt price = pair_files.price ? pair_files.price : ValueAt(DefaultPrice);
  const ValueAt volume = pair_files.volume ? pair_files.volume : ValueAt(DefaultVolume);

  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", pair_files.year % 100);
  std::string stem = std::string(digits) + (long_layout ? "N" : "") + ".DJA";
  std::string price_name = "DJ" + stem, volume_name = "VOL" + stem;
  if (pair_files.lower_case) {
    for (char& c : price_name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : volume_name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }

  std::vector<uint8_t> prices(price_length * static_cast<size_t>(pair_files.weeks + 1), 0);
  const uint16_t count = static_cast<uint16_t>(pair_files.week_count.value_or(static_cast<int16_t>(pair_files.weeks)));
  prices[0] = static_cast<uint8_t>(count);
  prices[1] = static_cast<uint8_t>(count >> 8);
  for (int w = 1; w <= pair_files.weeks; ++w) {
    for (int d = 1; d <= 5; ++d) {
      for (int h = 1; h <= prices_per_day; ++h) {
        const size_t k = static_cast<size_t>((d - 1) * prices_per_day + h);
        detail::PutSingle(prices, price_length * static_cast<size_t>(w) + 4 * (k - 1), price(w, d, h));
      }
    }
  }

  const int volume_records = pair_files.volume_records.value_or(pair_files.weeks);
  std::vector<uint8_t> volumes(volume_length * static_cast<size_t>(volume_records), 0);
  for (int w = 1; w <= volume_records; ++w) {
    const size_t base = volume_length * static_cast<size_t>(w - 1);
    for (int d = 1; d <= 5; ++d) {
      for (int h = 1; h <= volumes_per_day; ++h) {
        const size_t k = static_cast<size_t>((d - 1) * volumes_per_day + h);
        detail::PutSingle(volumes, base + 4 * (k - 1), volume(w, d, h));
      }
    }
    const std::string date = pair_files.date ? pair_files.date(w) : DefaultDate(pair_files.year, w);
    for (size_t i = 0; i < 8 && i < date.size(); ++i) volumes[base + volume_length - 8 + i] = static_cast<uint8_t>(date[i]);
  }

  YearFilePaths paths{dir / price_name, dir / volume_name};
  detail::WriteBytes(paths.price, prices);
  detail::WriteBytes(paths.volume, volumes);
  return paths;
}

}  // namespace velmorance::testing
