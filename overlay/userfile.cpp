// The reading operations on the session's open UserFile.
#include "overlay/userfile.h"

#include "shell/session.h"

namespace velmorance {

bool AtEnd(Session& s) { return s.user.file.AtEnd(); }

float NextValue(Session& s) { return s.user.file.NextValue(); }

void Rewind(Session& s) { s.user.file.Rewind(); }

void CloseUserFile(Session& s) {
  s.user.file.Close();
  s.user.UserFileOpen = false;
}

}  // namespace velmorance
