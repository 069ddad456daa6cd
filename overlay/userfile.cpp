// Closing the run's UserFile, and its markers over the display just drawn.
#include "overlay/userfile.h"

namespace velmorance {

void CloseUserFile(UserFileState& user) {
  user.file.Close();
  user.UserFileOpen = false;
}

void DrawMarkers(GraphicsScreen& graphics, UserFileState& user, const DataStore& store, const DisplayKind& shown) {
  if (!user.UserFileOpen || !shown.overlay) return;
  switch (shown.slot_kind) {
    case SlotKind::Week: DrawWeekMarkers(graphics, user, store.Catalogue(), store.Cursor(), shown.slots); break;
    case SlotKind::Day: DrawDayMarkers(graphics, user, store.Catalogue(), store.Cursor(), shown.slots); break;
    case SlotKind::None: break;
  }
  Rewind(user);
}

}  // namespace velmorance
