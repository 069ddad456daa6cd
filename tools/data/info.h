// velmorance-data info: the catalogue as the program builds it, then the checks of the files.
#pragma once

#include <iosfwd>
#include <string>

#include "store/hostpath.h"

namespace velmorance::datatool {

struct InfoRequest {
  std::string dir;
  bool json = false;  // one JSON document on out instead of the text report
};

// The text report: the catalogue and a summary line on out, findings and notes on err.
// Returns 0, or 1 when there is a finding or the run fails.
int RunInfo(const InfoRequest& request, const HostPaths& host, std::ostream& out, std::ostream& err);

}  // namespace velmorance::datatool
