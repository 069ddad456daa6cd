// A time zone of the system's zone data for every year the program reads: the changes the zone
// file lists, and after the last of them the rule the file closes with (a POSIX TZ string such
// as EST5EDT,M3.2.0,M11.1.0), which the zone database alone does not apply.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <date/tz.h>

namespace Posix {
class time_zone;
}

namespace velmorance::datatool {

class ZoneRules {
 public:
  // The zone of that name; nullopt, with why, when the zone data has no such zone (or cannot
  // be read). The name is looked up in the zone database's list, never taken as a path.
  static std::optional<ZoneRules> For(const std::string& name, std::string* why);

  // The offset from UTC at an instant; nullopt past the last listed change when the zone file
  // holds no rule for the times after it. This and InfoOf remember the span of their last answer,
  // since a file's bars come in order and nearly all fall in the span before: one ZoneRules is for
  // one thread.
  std::optional<std::chrono::seconds> OffsetAt(std::chrono::sys_seconds instant) const;

  // What a wall-clock time of the zone is: unique, skipped or repeated, with its offsets; nullopt
  // as for OffsetAt.
  std::optional<date::local_info> InfoOf(date::local_seconds wall) const;

 private:
  ZoneRules(const date::time_zone* listed, std::chrono::sys_seconds rule_from,
            std::shared_ptr<const Posix::time_zone> rule)
      : listed_(listed), rule_from_(rule_from), rule_(std::move(rule)) {}

  const date::time_zone* listed_;                // owned by the zone database, which lives to the end
  std::chrono::sys_seconds rule_from_;           // the last listed change
  std::shared_ptr<const Posix::time_zone> rule_;  // for the times from it; null for none

  // The instants [begin, end) of the last OffsetAt answer, which holds for all of them.
  mutable std::chrono::sys_seconds offset_from_{}, offset_to_{};
  mutable std::chrono::seconds offset_{};
  // The wall times [begin, end) that are as the last unique InfoOf answer says: its span less a
  // day at either end, where no other span reaches.
  mutable date::local_seconds unique_from_{}, unique_to_{};
  mutable date::local_info unique_{};
};

}  // namespace velmorance::datatool
