// The WeekCursor, its moves across catalogue entries, and the one open pair of data files.
#pragma once

#include <cstdint>
#include <string>

#include "store/datafiles.h"

namespace velmorance {

struct Session;

struct WeekCursor {
  int16_t CurYear = 0;  // catalogue index 1..N
  int16_t CurWeek = 0;  // 1..Weeks of entry CurYear
};

struct OpenPair {
  int16_t OpenYear = 0;  // catalogue index of the open pair, 0 when none is open
  int16_t OpenYearNumber = 0;
  std::string YearDigits;
  std::string FileSuffix;
  int PriceRecordLength = 0;
  int VolumeRecordLength = 0;
  int PricesPerDay = 0;
  int VolumesPerDay = 0;
  RecordFile price;
  RecordFile volume;
};

void OpenCurrentYear(Session& s);  // throws FatalError naming the file that cannot be opened
void MoveWeeks(Session& s, int16_t delta);
void StepBackAcrossYear(Session& s, int16_t target_week);
void StepForwardAcrossYear(Session& s, int16_t target_week);

}  // namespace velmorance
