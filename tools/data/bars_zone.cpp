// Time zones past their last listed change.
#include "tools/data/bars_zone.h"

#include <date/date.h>

#include <algorithm>
#include <exception>
#include <fstream>

// The rule reader names date's hh_mm_ss unqualified beside a using-directive for std::chrono,
// which in C++20 has one too: the name it sees is made to be date's alone.
namespace date {
template <class Duration>
using velmorance_hh_mm_ss = hh_mm_ss<Duration>;
}
#define hh_mm_ss velmorance_hh_mm_ss
#include <date/ptz.h>
#undef hh_mm_ss

namespace velmorance::datatool {

namespace {

namespace chr = std::chrono;

// Where the zone database reads the system's zone data (tzdata).
constexpr const char* kZoneFolder = "/usr/share/zoneinfo/";

// The closing rule of a zone file (version 2 on): the last line, between two line feeds. Empty
// when there is none or the file cannot be read.
std::string ClosingRule(const std::string& zone_name) {
  std::ifstream file(kZoneFolder + zone_name, std::ios::binary);
  if (!file) return "";
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  constexpr std::streamoff kMostTail = 256;  // a rule is a few dozen bytes
  const std::streamoff from = size > kMostTail ? size - kMostTail : 0;
  file.seekg(from);
  std::string tail(static_cast<size_t>(size - from), '\0');
  if (!file.read(tail.data(), static_cast<std::streamsize>(tail.size())) || tail.size() < 2 || tail.back() != '\n') {
    return "";
  }
  tail.pop_back();
  const size_t start = tail.rfind('\n');
  return start == std::string::npos ? "" : tail.substr(start + 1);
}

}  // namespace

std::optional<ZoneRules> ZoneRules::For(const std::string& name, std::string* why) {
  const date::time_zone* listed = nullptr;
  try {
    listed = date::locate_zone(name);
  } catch (const std::exception& e) {
    *why = e.what();
    return std::nullopt;
  }
  // The last listed change is where the span that runs on to the end of time begins.
  const chr::sys_seconds rule_from = listed->get_info(chr::sys_days{chr::year{2400} / 1 / 1}).begin;
  std::shared_ptr<const Posix::time_zone> rule;
  if (const std::string text = ClosingRule(listed->name()); !text.empty()) {
    try {
      rule = std::make_shared<const Posix::time_zone>(text);
    } catch (const std::exception&) {
      // A rule of a form the reader does not know: times past the last change are refused.
    }
  }
  return ZoneRules(listed, rule_from, std::move(rule));
}

std::optional<chr::seconds> ZoneRules::OffsetAt(chr::sys_seconds instant) const {
  if (instant >= offset_from_ && instant < offset_to_) return offset_;
  date::sys_info span;
  if (instant < rule_from_) {
    span = listed_->get_info(instant);
    span.end = std::min(span.end, rule_from_);
  } else {
    if (!rule_) return std::nullopt;
    span = rule_->get_info(instant);
    span.begin = std::max(span.begin, rule_from_);
  }
  offset_from_ = span.begin;
  offset_to_ = span.end;
  offset_ = span.offset;
  return span.offset;
}

std::optional<date::local_info> ZoneRules::InfoOf(date::local_seconds wall) const {
  // A day either side of the last change covers any offset: the listed data answers before it,
  // the rule after it, and both agree between.
  if (wall >= unique_from_ && wall < unique_to_) return unique_;
  const date::local_seconds rule_from{rule_from_.time_since_epoch()};
  const bool listed = wall < rule_from + chr::days{1};
  if (!listed && !rule_) return std::nullopt;
  const date::local_info info = listed ? listed_->get_info(wall) : rule_->get_info(wall);
  if (info.result == date::local_info::unique) {
    // Spans run for months and their offsets differ by hours: a day inside one, a wall time is
    // its alone. The window stays on the side of the last change that answered, and the spans
    // that run to the ends of time are cut to years that an offset can be added to.
    const chr::sys_seconds begin = std::max(info.first.begin, chr::sys_seconds{chr::sys_days{chr::year{1800} / 1 / 1}});
    const chr::sys_seconds end = std::min(info.first.end, chr::sys_seconds{chr::sys_days{chr::year{2400} / 1 / 1}});
    const date::local_seconds from{(begin + info.first.offset + chr::days{1}).time_since_epoch()};
    const date::local_seconds to{(end + info.first.offset - chr::days{1}).time_since_epoch()};
    unique_from_ = listed ? from : std::max(from, rule_from + chr::days{1});
    unique_to_ = listed ? std::min(to, rule_from + chr::days{1}) : to;
    unique_ = info;
  }
  return info;
}

}  // namespace velmorance::datatool
