// velmorance-data import over a CSV from the input, into a folder of year files.
//
// The input's first byte chooses how: bit 0 --keep-findings, bit 1 --merge, bit 2 --force
// (when not merging), bit 3 a folder that already holds three sound weeks of 1984 (DJ84.DJA,
// VOL84.DJA), bit 4 a folder that is not there yet, bit 5 --bars (intraday bars, timestamps in
// either form), bit 6 --bar-end, bit 7 --tz with the zone name that the input holds up to its
// first line end (any name at all). Without bit 5, bit 6 is --daily (one row a day) and bit 7
// --early-close with the days that the input holds up to its first line end, when they are
// days. The rest is the CSV, read as standard input.
// Promises checked: the import ends with exit status 0 or 1, and nothing but std::bad_alloc
// escapes it; a refusal (1) says why on the error stream and leaves the folder exactly as it
// was (no new folder, no file changed or added); a success (0) writes nothing on the error
// stream, leaves only year files in the folder (no temporary file), each with its partner,
// every pair one the program's catalogue reads, and, without --keep-findings, no year file that
// info reports a finding in.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dataset.h"
#include "finding.h"
#include "store/catalogue.h"
#include "store/datafiles.h"
#include "store/hostpath.h"
#include "store/year_codec.h"
#include "store/year_dates.h"
#include "tools/data/early_closes.h"
#include "tools/data/import.h"
#include "tools/data/info_checks.h"
#include "tools/data/week_map.h"
#include "tools/data/whole_files.h"

using velmorance::fuzz::Expect;
namespace fs = std::filesystem;
namespace dt = velmorance::datatool;

namespace {

// Three weeks of 1984, from Monday 1984-01-02, with sound values.
void WriteThreeWeeks(const fs::path& folder) {
  dt::WeekMap weeks;
  const velmorance::Date monday{std::chrono::year{1984} / std::chrono::January / std::chrono::day{2}};
  for (int w = 0; w < 3; ++w) {
    velmorance::WeekValues week = velmorance::ClosedWeek(velmorance::kShortLayout);
    for (size_t k = 0; k < week.prices.size(); ++k) week.prices[k] = 1100.0f + static_cast<float>(w * 40 + k);
    for (size_t k = 0; k < week.volumes.size(); ++k) week.volumes[k] = 9000.0f + static_cast<float>(k);
    weeks.emplace(monday + std::chrono::days{7 * w}, week);
  }
  const dt::YearPair pair = dt::PairOfWeeks({84, velmorance::kShortLayout}, weeks);
  std::string why;
  if (!dt::WriteFilesWhole(
          {{folder / "VOL84.DJA", velmorance::EncodeVolumeFile(pair.layout, pair.weeks)},
           {folder / "DJ84.DJA", velmorance::EncodePriceFile(pair.layout, pair.weeks)}},
          &why)) {
    velmorance::fuzz::Finding("cannot write the folder's first files");
  }
}

std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[it->path().filename().string()] = bytes.str();
  }
  return files;
}

bool IsYearFileName(const std::string& name) {
  for (const velmorance::YearCandidate& c : velmorance::YearCandidates()) {
    const bool price = name == velmorance::PriceFileName("", c.year, c.layout);
    if (price || name == velmorance::VolumeFileName("", c.year, c.layout)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static velmorance::fuzz::InputDir dir;
  dir.Write(nullptr, 0);  // emptied
  const uint8_t how = data[0];
  dt::ImportRequest request;
  request.csv = "-";
  request.keep_findings = how & 1;
  request.merge = how & 2;
  request.force = !request.merge && (how & 4);
  const fs::path folder = (how & 16) ? dir.path() / "new" : dir.path();
  if ((how & 8) && !(how & 16)) WriteThreeWeeks(folder);
  request.dir = folder.string();
  std::string csv(reinterpret_cast<const char*>(data + 1), size - 1);
  auto first_line = [&csv] {
    const size_t end = csv.find('\n');
    std::string line = csv.substr(0, end);
    csv = end == std::string::npos ? std::string() : csv.substr(end + 1);
    return line;
  };
  if (how & 32) {
    request.bars.emplace();
    request.bars->bar_end = how & 64;
    if (how & 128) request.bars->zone = first_line();
  } else if (how & 64) {
    request.daily.emplace();
    if (how & 128) {
      std::string why;
      if (const auto days = dt::ParseDayList(first_line(), &why)) {
        for (const velmorance::Date day : *days) request.daily->early_closes.Add(day);
      }
    }
  }
  const auto before = Contents(dir.path());

  std::istringstream in(csv);
  std::ostringstream out, err;
  const velmorance::HostPaths host([](std::string_view) { return std::optional<std::string>(); });
  const int status = dt::RunImport(request, host, in, out, err);

  Expect(status == 0 || status == 1, "an exit status other than 0 or 1");
  if (status == 1) {
    Expect(!err.str().empty(), "a refusal that says nothing");
    Expect(Contents(dir.path()) == before, "a refusal that changed the folder");
    return 0;
  }
  Expect(err.str().empty(), "a success with something on the error stream");
  const auto after = Contents(folder);
  for (const auto& [name, bytes] : after) {
    Expect(IsYearFileName(name), "a success that left a file that is no year file");
    const bool price = name.starts_with("DJ");
    const std::string partner = price ? "VOL" + name.substr(2) : "DJ" + name.substr(3);
    Expect(after.count(partner) == 1, "a year file without its partner");
  }
  const std::string data_path = folder.string() + "/";
  const velmorance::YearCatalogue catalogue = velmorance::ScanDataPath(data_path, host);
  Expect(static_cast<size_t>(catalogue.N()) * 2 == after.size(), "a pair written that the program does not read");
  if (!request.keep_findings) {
    for (const dt::Remark& r : dt::CheckDataPath(data_path, folder.string(), host)) {
      Expect(r.kind != dt::Remark::Kind::Finding, "year files written with a finding");
    }
  }
  return 0;
}
