// Random key scripts for the replay tool: every key name, digits and letters, the chooser
// (F1) and the user file dialog (F2) with answers good and bad, in the replay's script syntax.
#pragma once

#include <random>
#include <string>

#include "dataset.h"

namespace velmorance::soak {

std::string MakeKeyScript(const DataSet& data, std::mt19937_64& rng);

}  // namespace velmorance::soak
