// The checks of velmorance-data info.
#include "tools/data/info_checks.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <set>

#include "store/catalogue.h"
#include "store/datafiles.h"
#include "store/year_codec.h"
#include "store/year_dates.h"
#include "tools/data/csv_form.h"
#include "tools/data/data_dir.h"
#include "tools/data/early_closes.h"
#include "tools/data/plural.h"
#include "tools/data/quoted.h"
#include "tools/data/value_check.h"

namespace velmorance::datatool {

namespace {

using std::chrono::days;
namespace fs = std::filesystem;
using Kind = Remark::Kind;

// Checks the year files one pair at a time and appends what it finds to one shared list of
// remarks. CheckDataPath runs a PairChecker for each candidate year and layout, then looks through
// the folder for names of the same form that are not tried. Within a pair, Run first settles
// whether both files are there; CheckPair then reads WeekCount, compares the sizes with it and
// goes through the weeks. Each week's WeekDate is handed on to the next for the seven-day step,
// and prices and volumes are judged together only where both records exist.
class PairChecker {
 public:
  // Each file is kept under two names: the DOS name opens it through RecordFile, the host name
  // serves for its size and in the remarks. host and out are held as references and have to
  // outlive the checker.
  PairChecker(const std::string& data_path, const YearCandidate& c, const HostPaths& host, std::vector<Remark>& out)
      : info_(InfoForLayout(c.layout)), layout_(c.layout), year_(c.year), host_(host), out_(out) {
    price_dos_ = PriceFileName(data_path, c.year, c.layout);
    volume_dos_ = VolumeFileName(data_path, c.year, c.layout);
    price_name_ = HostName(price_dos_, host);
    volume_name_ = HostName(volume_dos_, host);
  }

  void Run() {
    const bool price_there = Opens(price_dos_), volume_there = Opens(volume_dos_);
    // A candidate is just a name that could exist, so a pair with neither file is passed over
    // without a remark.
    if (!price_there && !volume_there) return;
    if (!price_there || !volume_there) {
      const std::string& lone = price_there ? price_name_ : volume_name_;
      const std::string missing = fs::path(price_there ? volume_dos_ : price_dos_).filename().string();
      Add(Kind::Finding, lone, 0, 0,
          "has no partner " + missing + ": the program leaves " + YearText() + " out");
      return;
    }
    CheckPair();
  }

 private:
  bool Opens(const std::string& dos_name) const {
    RecordFile f;
    // Only asks whether the file opens. Nothing is read, so the record length of 1 has no bearing
    // on the answer.
    return f.Open(dos_name, 1, host_, nullptr);
  }

  std::string YearText() const {
    // 1985 is the one year that both layouts cover, so only there does the text name the layout.
    return std::to_string(CalendarYearOf(year_)) + (layout_ == kLongLayout && year_ == 85 ? " (long layout)" :
                                           layout_ == kShortLayout && year_ == 85 ? " (short layout)" : "");
  }

  void Add(Kind kind, const std::string& file, int record, int week, std::string text) {
    out_.push_back({kind, file, record, week, std::move(text)});
  }

  static long long SizeOf(const std::string& host) {
    std::error_code ec;
    const auto size = fs::file_size(host, ec);
    // A size that cannot be had counts as 0; CheckSize then reports the records as missing, and
    // the loop over the weeks reads none from that file.
    return ec ? 0 : static_cast<long long>(size);
  }

  // The size of a file against its record length and the records its WeekCount needs.
  void CheckSize(const std::string& file, long long size, int length, int records_needed, int weeks) {
    // With 1000 bytes and a record length of 300 this reports 3 whole records and 100 bytes.
    if (size % length != 0) {
      Add(Kind::Finding, file, 0, 0,
          "size " + Plural(size, "byte", "bytes") + " is not a multiple of the record length " +
              std::to_string(length) + " (" + Plural(size / length, "whole record", "whole records") + " and " +
              Plural(size % length, "byte", "bytes") + ")");
    }
    const long long whole = size / length;
    if (whole < records_needed) {
      Add(Kind::Finding, file, 0, 0,
          "WeekCount " + std::to_string(weeks) + " needs " + Plural(records_needed, "record", "records") +
              ", the file holds " + std::to_string(whole) + " (the weeks past its end read as zero)");
    }
    // The cast comes before the product so that it is worked out in long long and cannot overflow
    // an int.
    const long long past = size - static_cast<long long>(records_needed) * length;
    if (past > 0) {
      Add(Kind::Finding, file, 0, 0,
          Plural((past + length - 1) / length, "record", "records") + " past week " + std::to_string(weeks) +
              " (WeekCount): the program never reads them");
    }
  }

  void CheckPair() {
    RecordFile prices, volumes;
    prices.OpenOrFail(price_dos_, info_.PriceRecordLength, host_);
    const Record first = prices.Read(1);
    const std::vector<uint8_t> header(first.begin(), first.end());
    // WeekCount takes the first two bytes, which is why the test for leftover bytes starts at
    // offset 2. It can come out as 0 or negative, and that is handled below before it is used as a
    // count.
    const int weeks = DecodeInt16(header.data());
    for (size_t i = 2; i < header.size(); ++i) {
      if (header[i] != 0) {
        Add(Kind::Note, price_name_, 1, 0,
            "bytes after the WeekCount are not all zero (the first at offset " + std::to_string(i) +
                "); the program does not read them");
        // One note for each file is enough; the first offset stands for the rest.
        break;
      }
    }
    const long long price_size = SizeOf(price_name_), volume_size = SizeOf(volume_name_);
    if (weeks < 1) {
      Add(Kind::Finding, price_name_, 1, 0,
          "WeekCount is " + std::to_string(weeks) + ": without a week 1 the program leaves " + YearText() + " out");
      // Without a usable count neither the sizes nor the weeks can be judged, so this finding ends
      // the checks of the pair.
      return;
    }
    // The PriceFile needs one record more than there are weeks, as its record 1 holds WeekCount
    // and week w lies in record w + 1.
    CheckSize(price_name_, price_size, info_.PriceRecordLength, weeks + 1, weeks);
    CheckSize(volume_name_, volume_size, info_.VolumeRecordLength, weeks, weeks);

    volumes.OpenOrFail(volume_dos_, info_.VolumeRecordLength, host_);
    std::optional<Date> previous;  // the WeekDate of the week before, when it could be read
    for (int w = 1; w <= weeks; ++w) {
      // Records wholly past the end of a file are reported above as missing weeks.
      const bool price_there = static_cast<long long>(w) * info_.PriceRecordLength < price_size;
      // Compares the byte where the record starts with the size. At a length of 300 the volumes of
      // week 2 start at byte 300 and its prices, one record later, at 600. A record that is there
      // only in part still counts as there.
      const bool volume_there = static_cast<long long>(w - 1) * info_.VolumeRecordLength < volume_size;
      std::optional<Date> week_date;
      // These stay empty when the record is missing; CheckValues then finds nothing to report.
      std::vector<float> p, v;
      if (volume_there) {
        const Record record = volumes.Read(w);
        v = DecodeVolumes(record, layout_);
        week_date = CheckWeekDate(RecordWeekDate(record), w, previous);
      }
      if (price_there) {
        p = DecodePrices(prices.Read(w + 1), layout_);
      }
      // Also set when the date is missing or unreadable, which empties it: the next week is then
      // not measured against an older date, and one bad WeekDate does not bring a false step with
      // it.
      previous = week_date;
      CheckValues(p, price_name_, w + 1, w, info_.PricesPerDay, false);
      CheckValues(v, volume_name_, w, w, info_.VolumesPerDay, true);
      // NoteClosedTimes indexes both vectors by day and slot without testing their sizes, so it
      // may run only when both were decoded.
      if (price_there && volume_there) NoteClosedTimes(p, v, w, week_date);
    }
  }

  std::optional<Date> CheckWeekDate(const std::string& stored, int w, std::optional<Date> previous) {
    std::optional<Date> date;
    for (std::string& text : WeekDateFindings(stored, w, previous, &date)) {
      Add(Kind::Finding, volume_name_, w, w, std::move(text));
    }
    return date;
  }

  // Where value k (from 0) of a record lies: "Tuesday 11:00" or "Tuesday, the hour to 11:00".
  std::string Place(int k, int per_day, bool volume) const {
    // For prices at 8 a day, k = 10 is day 10 / 8 + 1 = 2 and slot 10 % 8 + 1 = 3. A volume ends
    // one slot later than its own number, as the opening has none: at 7 a day, k = 8 is day 2,
    // slot 2, and takes the clock of slot 3.
    const int day = k / per_day + 1, slot = k % per_day + 1;
    const std::string clock = ClockText(SlotMinutes(layout_, volume ? slot + 1 : slot));
    return std::string(WeekdayName(day)) + (volume ? ", the hour to " : " ") + clock;
  }

  // Gives one finding for a record however many values are bad: their number, then the place and
  // value of the first. The test below keeps that first index from being overwritten.
  void CheckValues(const std::vector<float>& values, const std::string& file, int record, int week, int per_day,
                   bool volume) {
    int bad = 0, first = -1;
    for (size_t k = 0; k < values.size(); ++k) {
      if (ValueFinding(values[k]) != nullptr) {
        if (bad++ == 0) first = static_cast<int>(k);
      }
    }
    if (bad == 0) return;
    Add(Kind::Finding, file, record, week,
        Plural(bad, "value", "values") + " not finite or negative, the first " + Place(first, per_day, volume) +
            ": " + FormatValue(values[static_cast<size_t>(first)]));
  }

  std::string DayText(int day, std::optional<Date> week_date) const {
    std::string text = WeekdayName(day);
    // A WeekDate is the Monday after its week, so a week is taken off before the day is added:
    // 2024-03-11 with day 2 gives 2024-03-05. Without a readable date the weekday stands alone.
    if (week_date) text += " " + IsoDate(*week_date - days{7} + days{day - 1});
    return text;
  }

  // Whether the day's readings end at 13:00, with a reading there and none after: a half day.
  bool LooksLikeHalfDay(const std::vector<float>& p, int day) const {
    const std::optional<int> last = SlotAtMinutes(layout_, kEarlyCloseMinute);
    // A layout without a reading at 13:00 can show no half day.
    if (!last) return false;
    const auto at = [&](int slot) { return p[static_cast<size_t>((day - 1) * info_.PricesPerDay + slot - 1)]; };
    if (at(*last) == 0.0f) return false;
    // Only the time from 13:00 on is looked at; a closed hour in the morning does not stop the day
    // from being a half day.
    for (int s = *last + 1; s <= info_.PricesPerDay; ++s) {
      if (at(s) != 0.0f) return false;
    }
    return true;
  }

  void NoteClosedTimes(const std::vector<float>& p, const std::vector<float>& v, int w, std::optional<Date> week_date) {
    for (int day = 1; day <= kDaysPerWeek; ++day) {
      const bool half_day = LooksLikeHalfDay(p, day);
      // On a half day the afternoon's closed hours are what the day is, not worth a note each.
      const int price_slots = half_day ? *SlotAtMinutes(layout_, kEarlyCloseMinute) : info_.PricesPerDay;
      std::string price_times, volume_times;
      int price_zeros = 0, volume_zeros = 0;
      for (int s = 0; s < info_.PricesPerDay; ++s) {
        // Zero is the stored form of a closed hour. The zeros are counted over the whole day, but
        // their times are listed only up to the last slot expected.
        if (p[static_cast<size_t>((day - 1) * info_.PricesPerDay + s)] == 0.0f) {
          ++price_zeros;
          if (s < price_slots) price_times += " " + ClockText(SlotMinutes(layout_, s + 1));
        }
      }
      for (int h = 0; h < info_.VolumesPerDay; ++h) {
        if (v[static_cast<size_t>((day - 1) * info_.VolumesPerDay + h)] == 0.0f) {
          ++volume_zeros;
          // Volume h, from 0, ends at slot h + 2. Where 13:00 is slot 5, h runs from 0 to 3 and
          // the hours after it go unlisted.
          if (h + 2 <= price_slots) volume_times += " " + ClockText(SlotMinutes(layout_, h + 2));
        }
      }
      // Both files have to be empty for the day. Should one hold something, the zeros are listed
      // by time below, which shows where the two disagree.
      if (price_zeros == info_.PricesPerDay && volume_zeros == info_.VolumesPerDay) {
        Add(Kind::Note, price_name_, w + 1, w, DayText(day, week_date) + ": a day without trading");
        continue;
      }
      if (half_day) {
        Add(Kind::Note, price_name_, w + 1, w,
            DayText(day, week_date) + ": looks like a half day: readings to 13:00, none after");
      }
      if (!price_times.empty()) {
        Add(Kind::Note, price_name_, w + 1, w, DayText(day, week_date) + ": no trading at" + price_times);
      }
      if (!volume_times.empty()) {
        Add(Kind::Note, volume_name_, w, w,
            DayText(day, week_date) + ": no trading in the hours to" + volume_times);
      }
    }
  }

  LayoutInfo info_;
  char layout_;
  int year_;
  const HostPaths& host_;
  std::vector<Remark>& out_;
  std::string price_dos_, volume_dos_, price_name_, volume_name_;
};

// Names in the form of a year file that the program never tries: DJ86.DJA, DJ84N.DJA, DJ50N.DJA.
void NoteNamesNeverLookedFor(const std::string& folder, std::vector<Remark>& out) {
  std::set<std::string> tried;
  for (const YearCandidate& c : YearCandidates()) {
    tried.insert(PriceFileName("", c.year, c.layout));
    tried.insert(VolumeFileName("", c.year, c.layout));
  }
  std::error_code ec;
  // The order of a directory iterator is not specified; the set sorts the names, so that runs over
  // the same files report them in the same order.
  std::set<std::string> seen;
  // With an error code the iterator does not throw: a folder that cannot be listed, or a step that
  // fails, ends the loop, and the names seen so far are still reported.
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string upper = it->path().filename().string();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool dj = upper.starts_with("DJ"), vol = upper.starts_with("VOL");
    if ((!dj && !vol) || !upper.ends_with(".DJA")) continue;
    // Cuts off the prefix and the 4 characters of ".DJA": "DJ84N.DJA" has 9, so 9 - 2 - 4 = 3 are
    // left, "84N".
    const std::string middle = upper.substr(dj ? 2 : 3, upper.size() - (dj ? 2 : 3) - 4);
    const bool year_form = (middle.size() == 2 || (middle.size() == 3 && middle[2] == 'N')) &&
                           std::isdigit(static_cast<unsigned char>(middle[0])) &&
                           std::isdigit(static_cast<unsigned char>(middle[1]));
    // The comparison is in upper case, while the remark shows the name as it stands in the folder.
    if (!year_form || tried.count(upper) != 0) continue;
    seen.insert(it->path().string());
  }
  for (const std::string& name : seen) {
    out.push_back({Kind::Note, name, 0, 0,
                   "the program never looks for this name (short layout names for 1982 to 1985, long layout "
                   "names, with N, for 1985 to 2049)"});
  }
}

}  // namespace

std::vector<std::string> WeekDateFindings(const std::string& stored, int week, std::optional<Date> previous,
                                          std::optional<Date>* date) {
  *date = ParseWeekDate(stored);
  if (!*date) return {"WeekDate " + Quoted(stored) + " cannot be read (MM-DD-YY)"};
  std::vector<std::string> findings;
  // No early return here: a date that is no Monday still goes through the step test and can give
  // two findings. After 2024-03-11, the date 2024-03-19 is a Tuesday and comes 8 days later, not
  // 7. *date stays set in both cases, so the caller can measure the next week against it.
  if (WeekdayOf(**date) != 1) {
    findings.push_back("WeekDate " + Quoted(stored) + " is a " + WeekdayName(WeekdayOf(**date)) +
                       "; a WeekDate is the Monday after its week");
  }
  if (previous && **date - *previous != days{7}) {
    findings.push_back("WeekDate " + Quoted(stored) + " is " + std::to_string((**date - *previous).count()) +
                       " days after week " + std::to_string(week - 1) + "'s " + WeekDateText(*previous) + ", not 7");
  }
  return findings;
}

std::vector<Remark> CheckDataPath(const std::string& data_path, const std::string& folder, const HostPaths& host) {
  std::vector<Remark> remarks;
  // Remarks come in the order of the candidates, each pair's together; those on names follow at
  // the end.
  for (const YearCandidate& c : YearCandidates()) PairChecker(data_path, c, host, remarks).Run();
  NoteNamesNeverLookedFor(folder, remarks);
  return remarks;
}

}  // namespace velmorance::datatool
