// The X error the window passes over: an event sent to a window that has gone, and nothing else.
#include <gtest/gtest.h>

#include "backends/window_x11_errors.h"

#if defined(VELMORANCE_HAVE_X11)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/run_command.h"
#include "support/tools.h"

namespace {

namespace fs = std::filesystem;
using velmorance::testing::Sh;

std::vector<std::pair<int, int>> errors_seen;  // request and error code of each error handled

// Returning lets the test go on after an error, where Xlib's default handler would end the
// process; Xlib ignores the value returned.
int RecordError(Display*, XErrorEvent* error) {
  errors_seen.emplace_back(error->request_code, error->error_code);
  return 0;
}

TEST(X11Errors, AnEventSentToAGoneWindowIsPassedOverAndEveryOtherErrorIsNot) {
  VELMORANCE_NEED_TOOLS("Xvfb");
  const fs::path number_file = fs::temp_directory_path() / ("velmorance-x11-" + std::to_string(getpid()));
  // Xvfb picks a free display number itself and writes it to descriptor 3, here the file. Its
  // other output is discarded, so the shell prints just the process id, needed for the kill at the
  // end.
  const std::string xvfb = Sh("Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>" + number_file.string() +
                              " >/dev/null 2>&1 & echo $!");
  std::string number;
  // Waits up to 500 x 20 ms, about 10 seconds, for the number to appear.
  for (int i = 0; i < 500 && number.empty(); ++i) {
    std::ifstream in(number_file);
    if (!(in && std::getline(in, number))) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  fs::remove(number_file);
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  Display* display = XOpenDisplay((":" + number).c_str());
  ASSERT_NE(display, nullptr);

  XSetErrorHandler(RecordError);  // the handler in force before
  velmorance::PassOverEventsSentToGoneWindows();
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, gone);

  XEvent wakeup{};
  wakeup.xclient.type = ClientMessage;
  wakeup.xclient.window = gone;
  wakeup.xclient.format = 32;
  XSendEvent(display, gone, False, NoEventMask, &wakeup);
  // Errors arrive asynchronously; XSync returns once the server has handled every request so far,
  // so an error from the send would have reached the handler before the check.
  XSync(display, False);
  EXPECT_TRUE(errors_seen.empty());

  XMapWindow(display, gone);  // another request on the same gone window
  XSync(display, False);
  // Stops here on an empty list, before errors_seen[0] is read.
  ASSERT_EQ(errors_seen.size(), 1u);
  EXPECT_EQ(errors_seen[0], std::make_pair(int{X_MapWindow}, int{BadWindow}));

  // Closed while the server still runs, since Xlib treats a lost connection as fatal and exits.
  XCloseDisplay(display);
  Sh("kill " + xvfb);
}

}  // namespace

#endif
