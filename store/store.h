// The data store: the year files on the DataPath, the catalogue of the years found there, the
// WeekCursor that says which week is shown, and the one pair of files open for reading. It
// reads data files and never writes one; it prints only its own questions (the year list and
// the no-data screen); a move reports what it did and the caller shows the message and redraws;
// a file that cannot be read raises StoreError, which the program turns into its fatal path.
#pragma once

#include <string>

#include "store/catalogue.h"
#include "store/cursor.h"
#include "store/datafiles.h"
#include "store/hostpath.h"

namespace velmorance {

struct DataStore {
  explicit DataStore(EnvLookup env) : host(std::move(env)) {}

  std::string DataPath;  // in DOS form, ending in "\" when not empty
  HostPaths host;
  YearCatalogue catalogue;
  WeekCursor cursor;
  OpenPair open;

  // Opens the pair of the cursor's entry when another one (or none) is open.
  void OpenCursorYear() {
    if (cursor.CurYear != open.OpenYear) OpenCurrentYear(open, catalogue, cursor, DataPath, host);
  }
};

}  // namespace velmorance
