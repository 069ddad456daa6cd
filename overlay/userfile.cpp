// The UserFile overlay. Only its guard exists so far: no UserFile can be opened yet, so the
// plots never reach the markers.
#include "overlay/userfile.h"

#include "shell/session.h"

namespace velmorance {

void UserFileDialog(Session& s) {
  if (s.DspN == kList) return;  // the hourly listing has no overlay
  // The dialog itself is not built yet: F2 on a plot changes nothing.
}

void DrawWeekMarkers(Session&) {}
void DrawDayMarkers(Session&) {}
void Rewind(Session&) {}

}  // namespace velmorance
