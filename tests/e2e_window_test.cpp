// The program in a real window: an X server of its own (Xvfb), keys from xdotool, and the
// PrintScreen picture held against the replay tool's capture of the same screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/png_read.h"
#include "support/run_command.h"
#include "support/tools.h"

namespace {

namespace fs = std::filesystem;
using velmorance::testing::Sh;

std::string ReadWhenThere(const fs::path& p, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    std::ifstream in(p);
    std::string s;
    if (in && std::getline(in, s) && !s.empty()) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return "";
}


class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    VELMORANCE_NEED_TOOLS("Xvfb", "xdotool");
    dir = fs::temp_directory_path() / ("velmorance-window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "shots");
    // Xvfb picks a free display and writes its number.
    xvfb_pid = Sh("Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>" + (dir / "display").string() +
                  " >/dev/null 2>&1 & echo $!");
    const std::string number = ReadWhenThere(dir / "display", 10000);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display = ":" + number;
  }
  void TearDown() override {
    if (!xvfb_pid.empty()) Sh("kill " + xvfb_pid);
    fs::remove_all(dir);
  }
  // Started from the shots folder on the demo data named as its argument: the screenshots
  // go where it was started.
  void Start() {
    Sh("(cd " + (dir / "shots").string() + " && unset VELMORANCE_SHOTS && DISPLAY=" + display +
       " VELMORANCE_DISPLAY=window ASAN_OPTIONS=detect_leaks=0 " + VELMORANCE_BIN_DIR + "/velmorance " +
       VELMORANCE_DEMO_DIR + "; echo $? > " + (dir / "status").string() + ") >/dev/null 2>&1 &");
  }
  void Keys(const std::string& keys) {
    Sh("DISPLAY=" + display + " xdotool search --sync --name '^Velmorance' windowfocus --sync key --delay 60 " + keys);
  }

  fs::path dir;
  std::string xvfb_pid, display;
};

TEST_F(Window, PrintScreenMatchesTheReplayCaptureAndXEndsWithZeroAfterTheClosingScreen) {
  Start();  // the title, the year list of the folder named (9: 1989), the help, the chooser
  Keys("F1 9 Return space w Left");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Keys("Print");
  const fs::path shot = dir / "shots" / "velmorance-001.png";
  for (int i = 0; i < 100 && !fs::exists(shot); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // written whole
  Keys("x");
  // The closing screen stays in the window until a key is pressed (or 5 s pass).
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_FALSE(fs::exists(dir / "status")) << "the window closed before the closing screen was seen";
  Keys("space");
  EXPECT_EQ(ReadWhenThere(dir / "status", 3000), "0");

  Sh(std::string(VELMORANCE_BIN_DIR) + "/velmorance-replay --dir " + VELMORANCE_DEMO_DIR + " --out " +
     (dir / "replay").string() + " --keys '{F1}9{Enter} w{Left}'");
  const auto window = velmorance::testing::ReadPng(shot.string());
  const auto replay = velmorance::testing::ReadPng((dir / "replay" / "last.png").string());
  ASSERT_FALSE(window.rgb.empty()) << "no screenshot";
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.height, 350);
  EXPECT_EQ(replay.width, 640);
  EXPECT_EQ(replay.height, 350);
  EXPECT_TRUE(window.rgb == replay.rgb) << "the window's picture differs from the replay capture";
}

}  // namespace
