// Time zones past their last listed change.
#include "tools/data/bars_zone.h"

#include <date/date.h>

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
  if (instant < rule_from_) return listed_->get_info(instant).offset;
  if (!rule_) return std::nullopt;
  return rule_->get_info(instant).offset;
}

std::optional<date::local_info> ZoneRules::InfoOf(date::local_seconds wall) const {
  // A day either side of the last change covers any offset: the listed data answers before it,
  // the rule after it, and both agree between.
  const date::local_seconds rule_from{rule_from_.time_since_epoch()};
  if (wall < rule_from + chr::days{1}) return listed_->get_info(wall);
  if (!rule_) return std::nullopt;
  return rule_->get_info(wall);
}

}  // namespace velmorance::datatool
