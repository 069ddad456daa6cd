// The choice of the starting year, the first question of a run: the year list, or the no-data
// screen when the DataPath holds no year.
#pragma once

#include <cstdint>
#include <string>

#include "screen/answer.h"
#include "screen/console.h"
#include "store/catalogue.h"

namespace velmorance {

// What the start-up question ended with.
struct StartChoice {
  enum class Kind {
    YearChosen,   // `entry` is the catalogue entry to start with
    PathEntered,  // no data: a new DataPath was typed (or the old one kept), scan again
    ExitChosen,   // no data, and X was typed
  };
  Kind kind;
  int16_t entry = 0;
};

// With one entry it is taken; with several the year list asks which; with none the no-data
// screen asks for another DataPath, naming the one searched: data_path, or while that is empty
// named_folder, the folder as the user named it (both in the host's spelling, shown in the
// screen's). A path typed there gets the separator it is written with and becomes data_path in
// the host's spelling. The end of input when no key came for the question.
Answer<StartChoice> SelectStartYear(TextConsole& console, const YearCatalogue& catalogue, std::string& data_path,
                                    const std::string& named_folder);

}  // namespace velmorance
