// The exchange's early closes.
#include "tools/data/early_closes.h"

#include "tools/data/csv_form.h"

namespace velmorance::datatool {

namespace {

using namespace std::chrono;

// Decides whether a day closes early by laying named days over fixed yearly rules. Has asks the
// two override sets before it falls back on IsRuleEarlyClose, and Add and Remove keep a day in at
// most one of them. ParseDayList turns an option's text into days.
bool MondayToThursday(Date day) { return WeekdayOf(day) <= 4; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsRuleEarlyClose(Date day) {
  const year_month_day ymd{day};
  const int y = static_cast<int>(ymd.year());
  if (y < kEarlyCloseRulesFrom || y > kEarlyCloseRulesTo) return false;
  // The fourth Thursday: 28 November in 2024, which makes 29 November the early close.
  const Date thanksgiving{ymd.year() / November / Thursday[4]};
  if (day == thanksgiving + days{1}) return true;
  const Date christmas_eve{ymd.year() / December / 24}, before_independence{ymd.year() / July / 3};
  // 24 December 2024 is a Tuesday and counts; 3 July 2026 is a Friday and does not.
  return (day == christmas_eve || day == before_independence) && MondayToThursday(day);
}

void EarlyCloses::Add(Date day) {
  // Leaving the other set first makes the last call for a day win.
  removed_.erase(day);
  added_.insert(day);
}

void EarlyCloses::Remove(Date day) {
  added_.erase(day);
  removed_.insert(day);
}

bool EarlyCloses::Has(Date day) const {
  if (added_.count(day)) return true;
  return !removed_.count(day) && IsRuleEarlyClose(day);
}

std::optional<std::vector<Date>> ParseDayList(std::string_view text, std::string* why) {
  std::vector<Date> list;
  for (;;) {
    const size_t comma = text.find(',');
    // Without a comma, substr takes the whole rest, the last item.
    const std::string_view item = Trimmed(text.substr(0, comma));
    const std::optional<Date> day = ParseDay(item, why);
    if (!day) return std::nullopt;
    list.push_back(*day);
    if (comma == std::string_view::npos) return list;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace velmorance::datatool
