// Intraday bars on the slot clock of a trading day: the opening is the open of the bar that
// starts at the opening time (9:30; 10:00 before the week of 30 September 1985); each hourly
// reading is the close of the last bar that ends within the period before it (9:30 to 10:00
// for 10:00, then the hour before), and that period's volume is the sum of its bars. A period
// without bars is a closed hour.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "store/datafiles.h"

namespace velmorance::datatool {

// A sum of shares as the stored volume: divided by 1000 and rounded once to the nearest 4-byte
// value.
float ThousandsOfShares(double shares);

// The bars of a day lie on a grid: every stamp a whole number of lengths from phase.
struct BarGrid {
  int length = 0;  // minutes
  int phase = 0;   // a stamp of the grid, minutes after midnight
  // Hourly bars on the clock hour: no bar ends at the opening's half hour, so the opening and
  // the first reading are not given, unless the day starts with a half-hour bar at the opening.
  bool on_the_hour = false;
};

// The grid of bars of length minutes, one of them stamped at minute phase, when every reading
// of the layout is the end of one of its bars (lengths dividing the minutes between the opening
// and each reading; hourly bars on the clock hour); the reason, naming the lengths that fit,
// otherwise.
std::variant<BarGrid, std::string> GridOf(char layout, bool bar_end, int length, int phase);

// One trading day's readings.
struct DayReadings {
  char layout = kLongLayout;                   // or kShortLayout
  std::vector<std::optional<float>> readings;  // the opening, then the hourly readings; nullopt closed
  std::vector<float> volumes;                  // thousands of shares; volume h ends at reading h + 1
};

// The bars of one trading day, taken in any order, in memory that the day bounds.
class DayBars {
 public:
  // bar_end: bars are stamped with the end of their interval, not its start.
  DayBars(char layout, bool bar_end);

  // Whether a bar stamped at minute (after midnight) can lie within the trading hours; those
  // that cannot are passed over.
  static bool InHours(char layout, bool bar_end, int minute);

  // Takes a bar stamped at minute (InHours): its open and close, its volume in shares, its
  // line. A second bar with the same stamp is not taken: the line of the first is returned.
  std::optional<int> Take(int minute, float open, float close, double shares, int line);

  int first_line() const { return first_line_; }
  int first_stamp() const { return first_stamp_; }
  long long bars() const { return bars_; }

  // The readings of the day's bars on grid, and how many of the bars taken lie outside the
  // trading hours after all (a bar that begins before the opening). On an early close the
  // bars from 13:00 are passed over, and counted with their shares. When a bar lies off the
  // grid, the reason.
  struct Placed {
    DayReadings day;
    long long outside = 0;
    long long after_early_close = 0;      // bars
    double shares = 0, shares_passed = 0;  // of the day's bars, and of those passed over
    bool without_opening_hour = false;    // hourly bars on the hour without the half-hour bar
  };
  std::variant<Placed, std::string> Readings(const BarGrid& grid, bool early_close) const;

 private:
  struct Period {
    int last_stamp = -1;  // of the last bar, -1 for none
    float close = 0;
    double shares = 0;
    long long bars = 0;
  };
  int Opening() const;                  // minutes after midnight
  int Reading(int slot) const;          // slot 1 the opening
  int PeriodOfStamp(int minute) const;  // 0 for the period that ends at slot 2

  char layout_;
  bool bar_end_;
  int slots_;
  std::vector<int> line_of_stamp_;  // from the opening minute to the last reading's, 0 for none
  std::vector<float> open_of_stamp_;  // the opens of the bars that can be the opening one
  std::vector<Period> periods_;
  int first_stamp_ = -1, first_line_ = 0;
  long long bars_ = 0;
};

}  // namespace velmorance::datatool
