// The one call of the program's catalogue scan.
#include "tools/data/catalogue_scan.h"

// TEMPORARY ADAPTER (remove on merge): the scan still runs on a whole Session. Once
// store/catalogue.h offers `YearCatalogue ScanDataPath(const std::string&, const EnvLookup&)`,
// the body of ScanCatalogue becomes the one line
//     return ScanDataPath(data_path, env);
// and these two includes go.
#include "screen/headless.h"
#include "shell/session.h"

namespace velmorance::datatool {

YearCatalogue ScanCatalogue(const std::string& data_path, const EnvLookup& env) {
  HeadlessBackend backend({}, {0}, std::nullopt);  // TEMPORARY ADAPTER
  Session session(backend, env);                   // TEMPORARY ADAPTER
  session.DataPath = data_path;                    // TEMPORARY ADAPTER
  ScanDataPath(session);                           // TEMPORARY ADAPTER
  return session.catalogue;                        // TEMPORARY ADAPTER
}

}  // namespace velmorance::datatool
