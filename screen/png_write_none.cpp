// The PNG writer of a build without libpng: the page's, which encodes its downloads in the
// browser (canvas.toBlob) from the screen's pixels. A capture asked of the program fails with a
// reason, as a failed write does, and leaves no file.
#include "screen/render.h"

namespace velmorance {

bool WritePng(const std::string& path, const IndexedImage&, std::string* error) {
  if (error) *error = path + ": PNG files are written by the page, not by the program";
  return false;
}

}  // namespace velmorance
