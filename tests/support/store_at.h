// A store on a week of its data, reached through its own operations: the entry's last week,
// then back within the entry.
#pragma once

#include <cstdint>

#include "store/store.h"

namespace velmorance::testing {

inline void PutCursorOn(DataStore& store, int entry, int week) {
  store.StartAt(static_cast<int16_t>(entry));
  store.Move(week - store.Catalogue().Weeks(entry));
}

}  // namespace velmorance::testing
