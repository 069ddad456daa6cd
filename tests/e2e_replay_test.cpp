// The replay tool as a user runs it: a key script in, captures and the exit line out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/run_command.h"
#include "support/slurp.h"

namespace {

namespace fs = std::filesystem;

using velmorance::Slurp;
using velmorance::testing::Sh;

// Width and height from a PNG's IHDR chunk.
std::pair<int, int> PngSize(const fs::path& p) {
  const std::string b = Slurp(p);
  // Width and height end at byte 24, so a shorter file, or one without PNG at bytes 1 to 3, gives
  // {0, 0} and fails the size comparison instead of reading past the end.
  if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
  // PNG stores its numbers high byte first: 00 00 02 80 is 2 * 256 + 128 = 640. The casts keep a
  // byte of 0x80 or more from being sign-extended where char is signed.
  auto be32 = [&](size_t o) {
    return (static_cast<uint8_t>(b[o]) << 24) | (static_cast<uint8_t>(b[o + 1]) << 16) |
           (static_cast<uint8_t>(b[o + 2]) << 8) | static_cast<uint8_t>(b[o + 3]);
  };
  // IHDR comes first, so its data starts after the 8-byte signature, the 4-byte length and the
  // 4-byte type.
  return {static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

// The constructor runs the tool to its end and the destructor deletes the captures, so read them
// while the object lives.
struct Replay {
  explicit Replay(const std::string& keys, const std::string& adapter = "ega") {
    // The process id keeps parallel test processes apart; two live objects with the same adapter
    // in one process would share this folder.
    out = fs::temp_directory_path() / ("velmorance-replay-" + std::to_string(::getpid()) + "-" + adapter);
    fs::remove_all(out);
    // The shell gets the keys in single quotes, which keep spaces and braces whole, so a script
    // here cannot hold a single quote itself.
    printed = Sh(std::string(VELMORANCE_BIN_DIR) + "/velmorance-replay --dir " + VELMORANCE_DEMO_DIR +
                 " --adapter " + adapter + " --out " + out.string() + " --keys '" + keys + "'");
  }
  ~Replay() { fs::remove_all(out); }
  std::string Text(const std::string& stem) const { return Slurp(out / (stem + ".txt")); }
  fs::path out;
  std::string printed;
};

// Four keys: title, 9, Enter, help. The chooser is therefore capture 0005, taken before the fifth
// key.
const char* kToChooser = " 9{Enter} ";

TEST(Replay, PlotsCaptureAtTheSizeOfTheirMode) {
  struct Case {
    const char* adapter;
    int height;
  } cases[] = {{"EGA", 350}, {"cga", 200}};  // the adapter's name in any case
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adapter);
    Replay r(std::string(kToChooser) + "W", c.adapter);
    EXPECT_EQ(r.printed, "script ended\n");
    EXPECT_EQ(PngSize(r.out / "last.png"), std::make_pair(640, c.height));
    EXPECT_EQ(PngSize(r.out / "0001.png"), std::make_pair(640, 350));  // the title screen, text mode
    EXPECT_NE(r.Text("last").find("52-Week Plot of DJIA.  Last point is the week BEFORE Monday, "),
              std::string::npos);
  }
}

TEST(Replay, MonoShowsTheMessageAndTheListing) {
  Replay r(std::string(kToChooser) + "W x", "mono");
  // The x ends the program before the script runs out, hence the exit line in place of "script
  // ended".
  EXPECT_EQ(r.printed, "exit 0\n");
  // W is key 5, so 0006 shows the message the space answers, and 0007 the listing on which x is
  // hit.
  const std::string msg = r.Text("0006");
  EXPECT_NE(msg.find("                 Hit W, D or L: W"), std::string::npos);
  EXPECT_NE(msg.find("\nCAN'T OPEN GRAPHICS SCREEN MODE!"), std::string::npos);
  EXPECT_EQ(r.Text("0007").rfind("Opening, then hourly DJIA:", 0), 0u);
  EXPECT_NE(r.Text("last").find("Thank you for using program Velmorance"), std::string::npos);
}

TEST(Replay, CapturesKeepEveryRowAndColumn) {
  Replay r(" ");
  const std::string t = r.Text("0001");
  size_t lines = 0, pos = 0;
  for (size_t next; (next = t.find('\n', pos)) != std::string::npos; pos = next + 1, ++lines)
    EXPECT_EQ(next - pos, 80u) << "line " << lines;
  EXPECT_EQ(lines, 25u);
}

TEST(Replay, AnOutputFolderThatCannotBeMadeIsAUsageError) {
  // The echo puts the exit status into the captured text, after the error output that 2>&1 merges
  // in.
  const std::string out = Sh(std::string(VELMORANCE_BIN_DIR) + "/velmorance-replay --keys ' ' --out /proc/nope 2>&1; echo rc=$?");
  EXPECT_EQ(out.rfind("velmorance-replay: cannot make the output folder /proc/nope: ", 0), 0u) << out;
  EXPECT_NE(out.find("\nrc=2"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;  // one line, then the status
}

TEST(Replay, RejectsABadKeyName) {
  const std::string out = Sh(std::string(VELMORANCE_BIN_DIR) + "/velmorance-replay --keys '{Nope}' 2>&1; echo rc=$?");
  EXPECT_NE(out.find("unknown key name {Nope}"), std::string::npos);
  EXPECT_NE(out.find("rc=2"), std::string::npos);
}

// The script is UTF-8, as the page's address is: é types the one key of code page 437's é, from
// --keys as from --keys-file, and shows as é; a byte that is not UTF-8 is refused, where it is.
TEST(Replay, ReadsItsScriptAsUtf8) {
  // Counted by character this is 19 keys; counted by byte it would be 21, as é and à take two
  // each.
  const std::string script = " 7{Enter} W{F2}83{Enter}wd\xC3\xA9j\xC3\xA0.DAT{Enter}";  // déjà.DAT
  const std::string shown = "\nif different from data files): d\xC3\xA9j\xC3\xA0.DAT ";
  Replay typed(script);
  EXPECT_EQ(typed.printed, "script ended\n");
  EXPECT_NE(typed.Text("last").find(shown), std::string::npos) << typed.Text("last");
  EXPECT_TRUE(fs::exists(typed.out / "0019.txt")) << "19 keys, one a character";
  EXPECT_FALSE(fs::exists(typed.out / "0020.txt")) << "19 keys, one a character";

  // Emptied so that the captures read below can come from the second run alone.
  fs::remove_all(typed.out);
  const fs::path file = typed.out.string() + ".keys";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool reads it.
  std::ofstream(file) << script << "\n";
  const std::string from_file = Sh(std::string(VELMORANCE_BIN_DIR) + "/velmorance-replay --dir " + VELMORANCE_DEMO_DIR +
                                   " --keys-file " + file.string() + " --out " + typed.out.string());
  fs::remove(file);
  EXPECT_EQ(from_file, "script ended\n");
  EXPECT_NE(typed.Text("last").find(shown), std::string::npos) << typed.Text("last");

  // E9 opens a three-byte sequence that nothing continues; the reported position counts from 1,
  // with w as byte 1.
  const std::string latin1 = Sh(std::string(VELMORANCE_BIN_DIR) + "/velmorance-replay --keys 'w\xE9' 2>&1; echo rc=$?");
  EXPECT_EQ(latin1, "velmorance-replay: the key script is not UTF-8 at byte 2\nrc=2\n");
}

}  // namespace
