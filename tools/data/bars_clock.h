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

// The lengths of bars whose ends can fall on the readings' times.
inline constexpr int kBarLengths[] = {1, 5, 15, 30, 60};

// The longest bar length that divides spacing (the minutes that every two bars of a day lie
// apart); 0 when spacing is 0 (one bar, which tells no length).
int BarLengthOf(int spacing);

// A sum of shares as the stored volume: divided by 1000 and rounded once to the nearest 4-byte
// value.
float ThousandsOfShares(double shares);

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

  int spacing() const { return spacing_; }
  int first_line() const { return first_line_; }
  long long bars() const { return bars_; }

  // The readings with bars of length minutes (BarLengthOf), and how many of the bars taken lie
  // outside the trading hours after all (a bar that begins before the opening). When the bars'
  // ends do not fall on the readings' times, the reason.
  struct Placed {
    DayReadings day;
    long long outside = 0;
  };
  std::variant<Placed, std::string> Readings(int length) const;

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
  std::string Misfit(int length) const;

  char layout_;
  bool bar_end_;
  int slots_;
  std::vector<int> line_of_stamp_;  // from the opening minute to the last reading's, 0 for none
  std::vector<float> open_of_stamp_;  // the opens of the bars that can be the opening one
  std::vector<Period> periods_;
  int first_stamp_ = -1, first_line_ = 0, spacing_ = 0;
  long long bars_ = 0;
};

}  // namespace velmorance::datatool
