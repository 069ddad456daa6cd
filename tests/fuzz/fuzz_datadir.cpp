// The record decoder and the catalogue scan over a directory made from the input (see
// dataset.h), then every record of every year found read and decoded, one at a time and in
// runs of records.
// Promises checked: the catalogue holds at most 20 entries in ascending Year, each with at
// least one week and eight-character dates; a run of records read at once holds the same
// bytes as the records read one by one.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dataset.h"
#include "finding.h"
#include "store/catalogue.h"
#include "store/datafiles.h"
#include "store/hostpath.h"

using velmorance::fuzz::Expect;

namespace {

float ReadYear(const velmorance::YearEntry& e, const std::string& data_path, const velmorance::HostPaths& host) {
  const velmorance::LayoutInfo info = velmorance::InfoForLayout(e.Layout);
  velmorance::RecordFile price, volume;
  price.OpenOrFail(velmorance::PriceFileName(data_path, e.Year, e.Layout), info.PriceRecordLength, host);
  volume.OpenOrFail(velmorance::VolumeFileName(data_path, e.Year, e.Layout), info.VolumeRecordLength, host);
  float sum = 0;
  constexpr int kRun = 53;
  for (int first = 1; first <= e.Weeks; first += kRun) {
    const int count = std::min(kRun, e.Weeks - first + 1);
    const velmorance::RecordRange prices = price.ReadRecords(first + 1, count);
    const std::vector<uint8_t> price_run(prices.bytes.begin(), prices.bytes.end());
    const velmorance::RecordRange volumes = volume.ReadRecords(first, count);
    const std::vector<uint8_t> volume_run(volumes.bytes.begin(), volumes.bytes.end());
    Expect(price_run.size() == static_cast<size_t>(count * info.PriceRecordLength) &&
               volume_run.size() == static_cast<size_t>(count * info.VolumeRecordLength),
           "a run of records of the wrong length");
    for (int i = 0; i < count; ++i) {
      const int w = first + i;
      const velmorance::Record p = price.Read(w + 1);
      Expect(std::equal(p.begin(), p.end(), price_run.begin() + i * info.PriceRecordLength) &&
                 p.size() == static_cast<size_t>(info.PriceRecordLength),
             "a PriceFile record read alone differs from the same record read in a run");
      for (int k = 1; k <= info.PriceRecordLength / 4; ++k) sum += velmorance::RecordValue(p, k);
      const velmorance::Record v = volume.Read(w);
      Expect(std::equal(v.begin(), v.end(), volume_run.begin() + i * info.VolumeRecordLength) &&
                 v.size() == static_cast<size_t>(info.VolumeRecordLength),
             "a VolumeFile record read alone differs from the same record read in a run");
      for (int k = 1; k <= (info.VolumeRecordLength - 8) / 4; ++k) sum += velmorance::RecordValue(v, k);
      Expect(velmorance::RecordWeekDate(v).size() == 8, "a WeekDate that is not eight characters");
    }
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static velmorance::fuzz::InputDir dir;
  dir.Write(data, size);
  const std::string data_path = dir.path().string() + "/";
  const velmorance::HostPaths host([](std::string_view) { return std::optional<std::string>(); });

  velmorance::YearCatalogue catalogue;
  try {
    catalogue = velmorance::ScanDataPath(data_path, host);
  } catch (const velmorance::StoreError&) {
    return 0;  // the program's fatal path: a message and exit status 1
  }
  const auto& entries = catalogue.entries;
  Expect(entries.size() <= 20, "more than 20 catalogue entries");
  for (size_t i = 0; i < entries.size(); ++i) {
    const velmorance::YearEntry& e = entries[i];
    Expect(e.Weeks >= 1, "a catalogue entry without weeks");
    Expect(e.FirstDate.size() == 8 && e.LastDate.size() == 8, "a WeekDate that is not eight characters");
    if (i > 0) Expect(entries[i - 1].Year <= e.Year, "catalogue entries out of Year order");
    try {
      volatile float keep = ReadYear(e, data_path, host);
      (void)keep;
    } catch (const velmorance::StoreError&) {
      // A file that went unreadable: the program's fatal path.
    }
  }
  return 0;
}
