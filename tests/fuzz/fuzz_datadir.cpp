// The record decoder and the catalogue scan over a directory made from the input (see
// dataset.h), then every record of every year found read and decoded.
// Promises checked: the catalogue holds at most 20 entries in ascending Year, each with at
// least one week and eight-character dates; every record read has its layout's length.
#include <cstdint>
#include <string>

#include "dataset.h"
#include "finding.h"
#include "screen/headless.h"
#include "shell/fatal.h"
#include "shell/session.h"
#include "store/catalogue.h"
#include "store/datafiles.h"

using velmorance::fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static velmorance::fuzz::InputDir dir;
  dir.Write(data, size);

  velmorance::HeadlessBackend backend({}, {0}, std::nullopt);
  velmorance::Session s(backend, [](std::string_view) { return std::optional<std::string>(); });
  s.DataPath = dir.path().string() + "/";
  try {
    velmorance::ScanDataPath(s);
  } catch (const velmorance::FatalError&) {
    return 0;  // the program's fatal path: a message and exit status 1
  }

  const auto& entries = s.catalogue.entries;
  Expect(entries.size() <= 20, "more than 20 catalogue entries");
  for (size_t i = 0; i < entries.size(); ++i) {
    const velmorance::YearEntry& e = entries[i];
    Expect(e.Weeks >= 1, "a catalogue entry without weeks");
    Expect(e.FirstDate.size() == 8 && e.LastDate.size() == 8, "a WeekDate that is not eight characters");
    if (i > 0) Expect(entries[i - 1].Year <= e.Year, "catalogue entries out of Year order");

    const velmorance::LayoutInfo info = velmorance::InfoForLayout(e.Layout);
    velmorance::RecordFile price, volume;
    try {
      price.OpenOrFail(velmorance::PriceFileName(s.DataPath, e.Year, e.Layout), info.price_record_length, s.env);
      volume.OpenOrFail(velmorance::VolumeFileName(s.DataPath, e.Year, e.Layout), info.volume_record_length, s.env);
      float sum = 0;
      for (int w = 1; w <= e.Weeks; ++w) {
        const auto& p = price.Read(w + 1);
        Expect(p.size() == static_cast<size_t>(info.price_record_length), "a PriceFile record of the wrong length");
        for (int k = 1; k <= info.price_record_length / 4; ++k) sum += velmorance::RecordValue(p, k);
        const auto& v = volume.ReadNext();
        Expect(v.size() == static_cast<size_t>(info.volume_record_length), "a VolumeFile record of the wrong length");
        for (int k = 1; k <= (info.volume_record_length - 8) / 4; ++k) sum += velmorance::RecordValue(v, k);
        Expect(velmorance::RecordWeekDate(v).size() == 8, "a WeekDate that is not eight characters");
      }
      volatile float keep = sum;
      (void)keep;
    } catch (const velmorance::FatalError&) {
      // A folder named like a data file: the program's fatal path.
    }
  }
  return 0;
}
