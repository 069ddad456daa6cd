// The UserFile laid over the plots: its state, the F2 dialog and the markers.
#pragma once

#include <cstdint>
#include <string>

namespace velmorance {

struct Session;

struct UserFileState {
  bool UserFileOpen = false;
  std::string UserFileName;
  int16_t AlignmentYear = 0;
  char UserFileKind = 'W';
};

void UserFileDialog(Session& s);
void DrawWeekMarkers(Session& s);
void DrawDayMarkers(Session& s);
void Rewind(Session& s);

}  // namespace velmorance
