// Closing the run's UserFile, and the hook through which the plots draw its markers.
#include "overlay/userfile.h"

namespace velmorance {

void CloseUserFile(UserFileState& user) {
  user.file.Close();
  user.UserFileOpen = false;
}

PlotHook MarkerHook(GraphicsScreen& graphics, UserFileState& user, const DataStore& store) {
  return [&graphics, &user, &store](DisplayMode plotted) {
    if (!user.UserFileOpen) return;
    if (plotted == DisplayMode::Weeks52) DrawWeekMarkers(graphics, user, store);
    if (plotted == DisplayMode::Days60) DrawDayMarkers(graphics, user, store);
    Rewind(user);
  };
}

}  // namespace velmorance
