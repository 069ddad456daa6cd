// The header of an intraday bars CSV.
#include "tools/data/bars_header.h"

#include <map>

#include "tools/data/quoted.h"

namespace velmorance::datatool {

// Folds the vendors' names into one spelling each before looking anything up, so "datetime" next
// to "timestamp" counts as the same column named twice. A timestamp column wins: date and time are
// then left unset even if the header has them. On failure why holds the reason; a missing volume
// column is no failure.
std::optional<BarsColumns> ReadBarsHeader(const CsvRecord& header, std::string* why) {
  std::map<std::string, size_t> at;  // the columns the readings use, by name
  for (size_t i = 0; i < header.fields.size(); ++i) {
    std::string name = ColumnName(header.fields[i]);
    if (name == "datetime") name = "timestamp";
    if (name == "o") name = "open";
    if (name == "c") name = "close";
    if (name == "vol" || name == "v") name = "volume";
    if (name != "timestamp" && name != "date" && name != "time" && name != "open" && name != "close" &&
        name != "volume") {
      continue;
    }
    // emplace keeps the first index, which the message needs. A header "Open,Close,o" stops here
    // with fields 1 and 3, counted from 1.
    if (const auto [it, first] = at.emplace(name, i); !first) {
      *why = "the header names the column " + Quoted(header.fields[i]) + " twice (fields " +
             std::to_string(it->second + 1) + " and " + std::to_string(i + 1) + ")";
      return std::nullopt;
    }
  }
  auto column = [&](const char* name) -> std::optional<size_t> {
    const auto it = at.find(name);
    if (it == at.end()) return std::nullopt;
    return it->second;
  };
  BarsColumns columns;
  columns.fields = header.fields.size();
  columns.timestamp = column("timestamp");
  if (!columns.timestamp) {
    columns.date = column("date");
    columns.time = column("time");
    // timestamp is empty at this point, so the swap moves the index over and empties date. Later
    // code can then rely on having either timestamp or both of the others.
    if (columns.date && !columns.time) std::swap(columns.timestamp, columns.date);
    if (columns.time && !columns.date) {
      std::swap(columns.timestamp, columns.time);
      columns.time_alone = true;
    }
  }
  const std::optional<size_t> open = column("open"), close = column("close");
  if (!(columns.timestamp || (columns.date && columns.time)) || !open || !close) {
    *why = "expected a header naming the columns " + std::string(kBarsColumns) +
           " (in any case; other columns are passed over), found " + Quoted(RecordText(header)) +
           SeparatorHint(header);
    return std::nullopt;
  }
  columns.open = *open;
  columns.close = *close;
  columns.volume = column("volume");
  return columns;
}

}  // namespace velmorance::datatool
