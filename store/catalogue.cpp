// The YearCatalogue: the scan of the DataPath.
#include "store/catalogue.h"

#include <string>

#include "store/datafiles.h"
#include "store/year_dates.h"

namespace velmorance {

namespace {

bool Exists(const std::string& name, const HostPaths& host) {
  RecordFile f;
  return f.Open(name, 1, host, nullptr);  // closed again when f goes
}

}  // namespace

int YearCatalogue::EntryOfYear(int year) const {
  for (int e = 1; e <= N(); ++e) {
    if ((*this)[e].Year == year) return e;
  }
  return 0;
}

std::vector<YearCandidate> YearCandidates() {
  std::vector<YearCandidate> list;
  const int first = YearNumberOf(kFirstYear), last = YearNumberOf(kLastYear);
  const int long_from = YearNumberOf(YearOf(kLongLayoutFrom));  // 1985 is tried in both layouts
  for (int y = first; y <= long_from; ++y) list.push_back({static_cast<int16_t>(y), kShortLayout});
  for (int y = long_from; y <= last; ++y) list.push_back({static_cast<int16_t>(y), kLongLayout});
  return list;
}

YearCatalogue ScanDataPath(const std::string& data_path, const HostPaths& host) {
  host.Refresh();  // each scan sees the folder as it is now
  YearCatalogue catalogue;
  for (const YearCandidate& c : YearCandidates()) {
    const std::string price_name = PriceFileName(data_path, c.year, c.layout);
    const std::string volume_name = VolumeFileName(data_path, c.year, c.layout);
    if (!Exists(price_name, host) || !Exists(volume_name, host)) continue;

    // One file open at a time: each RecordFile is closed at the end of its block.
    const LayoutInfo info = InfoForLayout(c.layout);
    YearEntry entry;
    entry.Year = c.year;
    entry.Layout = c.layout;
    {
      RecordFile price;
      price.OpenOrFail(price_name, info.PriceRecordLength, host);
      entry.Weeks = DecodeInt16(price.Read(1).data());
    }
    // No week 1 means no record to show: such a pair is left out like a missing one.
    if (entry.Weeks < 1) continue;
    {
      RecordFile volume;
      volume.OpenOrFail(volume_name, info.VolumeRecordLength, host);
      entry.FirstDate = RecordWeekDate(volume.Read(1));
      entry.LastDate = RecordWeekDate(volume.Read(entry.Weeks));
    }
    catalogue.entries.push_back(std::move(entry));
  }
  return catalogue;
}

}  // namespace velmorance
