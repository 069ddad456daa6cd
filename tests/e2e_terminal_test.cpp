// The program in a real terminal: tmux at 80 x 25, keys sent as a person types them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/run_command.h"
#include "support/tools.h"
#include <thread>

namespace {

using velmorance::testing::Sh;

class Tmux {
 public:
  Tmux() {
    char tmpl[] = "/tmp/velmorance-tmux-XXXXXX";
    dir_ = mkdtemp(tmpl);
    sock_ = dir_ + "/s";
  }
  ~Tmux() {
    Cmd("kill-server");
    Sh("rm -rf " + dir_);
  }
  std::string Cmd(const std::string& args) { return Sh("tmux -S " + sock_ + " " + args + " 2>/dev/null"); }
  void Start(const std::string& program, const std::string& cwd) {
    // The shell records the exit status in a file: tmux's own record of it is not reliable.
    // Its trap keeps it alive through a Ctrl+C, while the program gets the signal as usual.
    Cmd("-f /dev/null new-session -d -s v -x 80 -y 25 -c " + cwd +
        " -- sh -c 'trap : INT; ESCDELAY=25 VELMORANCE_DISPLAY=terminal " + program + "; echo $? > " + dir_ +
        "/status'");
    Cmd("set -g status off");
    Cmd("set -g window-size manual");
    Cmd("set -g remain-on-exit on");
  }
  std::string Screen() { return Cmd("capture-pane -p -t v"); }
  std::string Line(int row) {  // row from 1
    std::string s = Screen();
    size_t pos = 0;
    for (int r = 1; r < row && pos != std::string::npos; ++r) {
      pos = s.find('\n', pos);
      if (pos != std::string::npos) ++pos;
    }
    if (pos == std::string::npos) return "";
    return s.substr(pos, s.find('\n', pos) - pos);
  }
  bool WaitFor(const std::string& text, int timeout_ms = 5000) {
    for (int waited = 0; waited < timeout_ms; waited += 20) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void Key(const std::string& name) { Cmd("send-keys -t v " + name); }
  // The program's exit status once it has ended, or "" after three seconds.
  std::string WaitDead() {
    for (int i = 0; i < 150; ++i) {
      std::string st = Sh("cat " + dir_ + "/status 2>/dev/null");
      if (!st.empty()) return st;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }
  std::string Cursor() { return Cmd("display -p -t v '#{cursor_x},#{cursor_y}'"); }

 private:
  std::string dir_, sock_;
};

TEST(Terminal, TitleYearListListingAndClosingScreenAsAPersonSeesThem) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  t.Start(std::string(VELMORANCE_BIN_DIR) + "/velmorance", VELMORANCE_DEMO_DIR);
  ASSERT_TRUE(t.WaitFor("Hit any key to continue")) << t.Screen();
  EXPECT_EQ(t.Line(1), "                          PROGRAM Velmorance");
  EXPECT_EQ(t.Line(14), "      Hit any key to continue");
  t.Key("F1");  // an extended key goes on
  ASSERT_TRUE(t.WaitFor("Which year?")) << t.Screen();
  EXPECT_NE(t.Screen().find("   9  1989"), std::string::npos) << t.Screen();
  t.Key("9");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitFor("Hit anything to continue")) << t.Screen();
  t.Key("Space");
  ASSERT_TRUE(t.WaitFor("Hit W, D or L:")) << t.Screen();
  t.Key("w");  // the terminal has no graphics: the message, a key, the listing
  ASSERT_TRUE(t.WaitFor("CAN'T OPEN GRAPHICS SCREEN MODE!")) << t.Screen();
  t.Key("Space");
  ASSERT_TRUE(t.WaitFor("Opening, then hourly DJIA:")) << t.Screen();
  const std::string before = t.Screen();
  t.Key("a");
  t.Key("Escape");
  t.Key("F3");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(t.Screen(), before);
  t.Key("Left");
  for (int i = 0; i < 100 && t.Screen() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_NE(t.Screen(), before);
  t.Key("x");
  ASSERT_TRUE(t.WaitFor("Thank you for using program Velmorance")) << t.Screen();
  EXPECT_EQ(t.WaitDead(), "0\n");
  // The closing screen stays in the terminal after the end.
  EXPECT_NE(t.Screen().find("Version 90-1, April 1990"), std::string::npos) << t.Screen();
}

TEST(Terminal, CtrlCRestoresTheTerminalAndEndsWith130) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  t.Start(std::string(VELMORANCE_BIN_DIR) + "/velmorance", VELMORANCE_DEMO_DIR);
  ASSERT_TRUE(t.WaitFor("Hit any key to continue"));
  t.Key("C-c");
  EXPECT_EQ(t.WaitDead(), "130\n");
}

}  // namespace
