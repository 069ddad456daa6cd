// The YearCatalogue exactly as the program builds it, by the program's own scan.
#pragma once

#include <string>

#include "store/catalogue.h"
#include "store/hostpath.h"

namespace velmorance::datatool {

// data_path is put in front of every file name, as the program's DataPath (ending in "/" or "\").
// Throws FatalError as the program's scan does when a file that exists cannot be read.
YearCatalogue ScanCatalogue(const std::string& data_path, const EnvLookup& env);

}  // namespace velmorance::datatool
