// The timestamps of intraday bars, and New York time.
#include "tools/data/bars_time.h"


#include "tools/data/csv_form.h"
#include "tools/data/quoted.h"

namespace velmorance::datatool {

namespace {

namespace chr = std::chrono;

// Turns the written timestamp of a bar into a New York day, minute and second, in two steps.
// Parsing yields a WrittenTime: a wall time counted as if its zone were UTC, plus an offset if one
// was written. NewYorkClock::Of then makes that an instant, by the written offset or else by the
// rules of the zone the times were written in, and adds New York's offset at that instant.
// Failures come back as nullopt, with the reason in *why where the caller passed one.
constexpr const char* kNewYork = "America/New_York";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks nothing: the caller must already know that both characters exist and are digits.
int TwoDigits(std::string_view text, size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

bool TwoDigitsAt(std::string_view text, size_t at) {
  // The size test comes first, so that neither index is read past the end of a short text.
  return at + 2 <= text.size() && IsDigit(text[at]) && IsDigit(text[at + 1]);
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return !text.empty();
}

// HH:MM, HH:MM:SS or HH:MM:SS.fff (one-digit hours too), or HHMMSS, as seconds after midnight.
std::optional<chr::seconds> ParseClockTime(std::string_view text, bool* part_second) {
  if (text.size() == 6 && AllDigits(text)) {
    *part_second = false;
    const int h = TwoDigits(text, 0), m = TwoDigits(text, 2), sec = TwoDigits(text, 4);
    if (h > 23 || m > 59 || sec > 59) return std::nullopt;
    return chr::hours{h} + chr::minutes{m} + chr::seconds{sec};
  }
  // Without a colon the inner find gives npos, and npos + 1 wraps to 0: the outer search then
  // finds nothing either, and ParseClock gets the whole text. For 9:30:15 the second colon is at 4
  // and ParseClock gets 9:30.
  const size_t second_colon = text.find(':', text.find(':') + 1);
  const std::optional<int> minutes = ParseClock(text.substr(0, second_colon));
  if (!minutes) return std::nullopt;
  *part_second = false;
  if (second_colon == std::string_view::npos) return chr::minutes{*minutes};
  std::string_view seconds = text.substr(second_colon + 1);
  // Seconds stop at 59, so a leap second written :60 is refused.
  if (!TwoDigitsAt(seconds, 0) || TwoDigits(seconds, 0) > 59) return std::nullopt;
  const int whole = TwoDigits(seconds, 0);
  seconds.remove_prefix(2);
  if (!seconds.empty()) {
    if ((seconds[0] != '.' && seconds[0] != ',') || seconds.size() < 2) return std::nullopt;
    for (char c : seconds.substr(1)) {
      if (!IsDigit(c)) return std::nullopt;
      // The fraction is checked and flagged but not added: 09:30:15.250 gives 09:30:15 with
      // part_second true, while .000 leaves it false.
      if (c != '0') *part_second = true;
    }
  }
  return chr::minutes{*minutes} + chr::seconds{whole};
}

// Z, +HH:MM, +HHMM or +HH (or with '-'), as the seconds to add to UTC for the written time.
std::optional<chr::seconds> ParseOffset(std::string_view text) {
  if (text == "Z" || text == "z") return chr::seconds{0};
  if (text.size() < 3 || (text[0] != '+' && text[0] != '-') || !TwoDigitsAt(text, 1)) return std::nullopt;
  int minutes = TwoDigits(text, 1) * 60;
  std::string_view rest = text.substr(3);
  if (!rest.empty() && rest[0] == ':') rest.remove_prefix(1);
  if (!rest.empty()) {
    if (rest.size() != 2 || !TwoDigitsAt(rest, 0) || TwoDigits(rest, 0) > 59) return std::nullopt;
    minutes += TwoDigits(rest, 0);
  } else if (text.size() > 3) {
    return std::nullopt;  // a colon with no minutes after it
  }
  if (minutes > 24 * 60 - 1) return std::nullopt;
  // The sign covers hours and minutes together: -05:30 is summed as 330 minutes and only then
  // becomes -330.
  return chr::minutes{text[0] == '-' ? -minutes : minutes};
}


// Unix time: seconds, or milliseconds, since 1970 began in UTC, told apart by their size (10^11
// seconds is the year 5138, 10^11 milliseconds March 1973), not by their digits (a 1985 stamp
// has 9 digits in seconds). A number below 10^8 (March 1973 in seconds) is none: it is more
// likely a date written YYYYMMDD.
std::optional<WrittenTime> ParseUnixTime(std::string_view text) {
  constexpr long long kFirstSeconds = 100'000'000, kFirstMilliseconds = 100'000'000'000;
  // The limit of 14 digits also keeps the sum below from overflowing.
  if (text.size() > 14 || !AllDigits(text)) return std::nullopt;  // to 10^14 ms, the year 5138
  long long n = 0;
  for (char c : text) n = n * 10 + (c - '0');
  if (n < kFirstSeconds) return std::nullopt;
  WrittenTime time;
  // An offset of 0 is set, not left out, so that Of takes the time as UTC and does not read it in
  // the bars' zone.
  time.offset = chr::seconds{0};
  // 1700000000500 is taken as milliseconds: wall becomes 1700000000 and the 500 left over sets
  // part_second.
  if (n >= kFirstMilliseconds) {
    time.wall = chr::seconds{n / 1000};
    time.part_second = n % 1000 != 0;
  } else {
    time.wall = chr::seconds{n};
  }
  return time;
}

}  // namespace

std::optional<WrittenTime> ParseTimestamp(std::string_view text, std::string* why) {
  // A text of digits alone has no separator at index 10, so trying Unix time first cannot take a
  // date and time away from the form below.
  if (std::optional<WrittenTime> unix_time = ParseUnixTime(text)) return unix_time;
  auto form = [text] {  // made only when it is said: this runs for every bar
    return Quoted(text) +
           " is not a timestamp (YYYY-MM-DDTHH:MM:SS, with Z, a UTC offset such as -05:00, or neither for a time of "
           "the --tz zone; or Unix seconds or milliseconds)";
  };
  // 16 characters are YYYY-MM-DDTHH:MM; the size test also makes text[10] and the cuts at 10 and
  // 11 valid.
  if (text.size() < 16 || (text[10] != 'T' && text[10] != 't' && text[10] != ' ')) {
    *why = form();
    return std::nullopt;
  }
  const std::optional<chr::sys_days> day = ParseDay(text.substr(0, 10), why);
  if (!day) return std::nullopt;
  const std::string_view after_date = text.substr(11);
  // Searched only after the date, whose own hyphens would match. 09:30:00-05:00 splits at 8 into
  // the clock time and -05:00; with no mark, npos leaves the whole rest as clock time.
  const size_t zone_at = after_date.find_first_of("Zz+-");
  WrittenTime time;
  const std::optional<chr::seconds> clock = ParseClockTime(after_date.substr(0, zone_at), &time.part_second);
  if (!clock) {
    *why = form();
    return std::nullopt;
  }
  if (zone_at != std::string_view::npos) {
    time.offset = ParseOffset(after_date.substr(zone_at));
    if (!time.offset) {
      *why = Quoted(text) + ": " + Quoted(after_date.substr(zone_at)) +
             " is not a UTC offset (Z, +HH:MM, -HH:MM, +HHMM or +HH)";
      return std::nullopt;
    }
  }
  // The offset is kept beside the wall time and not applied here; Of subtracts it.
  time.wall = day->time_since_epoch() + *clock;
  return time;
}

std::optional<WrittenTime> ParseDateAndTime(std::string_view date, std::string_view time, std::string* why) {
  const std::optional<chr::sys_days> day = ParseDay(date, why);
  if (!day) return std::nullopt;
  WrittenTime written;
  const std::optional<chr::seconds> clock = ParseClockTime(time, &written.part_second);
  if (!clock) {
    *why = Quoted(time) + " is not a time (HH:MM, HH:MM:SS or HHMMSS)";
    return std::nullopt;
  }
  written.wall = day->time_since_epoch() + *clock;
  return written;
}

std::optional<NewYorkClock> NewYorkClock::For(const std::string& zone_name, std::string* why) {
  // New York is looked up before zone_name, so that unreadable zone data is reported as such and
  // not as a wrong zone name.
  std::optional<ZoneRules> new_york = ZoneRules::For(kNewYork, why);
  if (!new_york) {
    *why = "the system's zone data cannot be read (" + *why + "); the tzdata package installs it";
    return std::nullopt;
  }
  std::optional<ZoneRules> written_in = ZoneRules::For(zone_name, why);
  if (!written_in) {
    *why = "no time zone " + Quoted(zone_name) +
           " in the system's zone data (a name such as America/New_York, Europe/London or UTC)";
    return std::nullopt;
  }
  return NewYorkClock(std::move(*written_in), std::move(*new_york), zone_name);
}

std::optional<NewYorkTime> NewYorkClock::Of(const WrittenTime& time, std::string* why) const {
  const std::string past_rules = " is past the last change that the zone data lists, and its zone file holds no rule for "
                                 "later times that can be read (stamps with a UTC offset or Z are exact)";
  chr::sys_seconds instant;
  if (time.offset) {
    // The offset is what was added to UTC, so it is taken away: 09:30 at -05:00 is 14:30 UTC.
    instant = chr::sys_seconds{time.wall - *time.offset};
  } else {
    const std::optional<date::local_info> info = written_in_.InfoOf(date::local_seconds{time.wall});
    if (!info) {
      *why = "in " + zone_name_ + past_rules;
      return std::nullopt;
    }
    if (info->result == date::local_info::nonexistent) {
      *why = "does not happen in " + zone_name_ + " (the clocks went forward over it)";
      return std::nullopt;
    }
    if (info->result == date::local_info::ambiguous) {
      *why = "happens twice in " + zone_name_ + " (the clocks went back over it); a UTC offset tells which";
      return std::nullopt;
    }
    // Only a unique wall time gets here; for a skipped or repeated one, first is just one of two
    // candidate spans.
    instant = chr::sys_seconds{time.wall - info->first.offset};
  }
  const std::optional<chr::seconds> offset = new_york_.OffsetAt(instant);
  if (!offset) {
    *why = std::string("in ") + kNewYork + past_rules;
    return std::nullopt;
  }
  const chr::seconds local = instant.time_since_epoch() + *offset;
  // floor, not a cast that rounds toward zero, keeps times before 1970 right: -1 second falls on
  // day -1 with 86399 seconds into it, which is 23:59:59.
  const chr::days day = chr::floor<chr::days>(local);
  const chr::seconds into_day = local - day;
  return NewYorkTime{Date{day}, static_cast<int>(into_day.count() / 60), static_cast<int>(into_day.count() % 60)};
}

}  // namespace velmorance::datatool
