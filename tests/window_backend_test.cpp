/*
 * Checks the SDL window backend in two layers. The upper tests call its free functions directly
 * with tables of cases: adapter modes, key mapping, 4:3 geometry, upscale factors, the one-pass
 * scaler and PNG screenshots. The lower tests open a real backend on SDL's dummy video driver,
 * push synthetic events into SDL's queue, and read results back through NextKey, Present, Finish,
 * the window's pixels and saved files. A shared fixture sets the driver before opening and
 * destroys the backend before removing the temporary directory. Cases that loop over several
 * backends reset the old one first, because the window is found by searching SDL's ids.
 */
#include "backends/window_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/png_read.h"
#include "support/screen_values.h"
#include "support/slurp.h"

// SDL connects to D-Bus and, on purpose, never shuts libdbus down (another user of the
// library may share it), so its globals outlive the test: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace velmorance {
namespace {

namespace fs = std::filesystem;

// ---- adapters -------------------------------------------------------------------------

TEST(WindowAdapter, ModesPerAdapter) {
  struct Case {
    Adapter adapter;
    bool mode0, mode2, mode9;
  };
  const Case cases[] = {
      {Adapter::Ega, true, true, true},
      {Adapter::Cga, true, true, false},
      {Adapter::Mono, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.adapter));
    EXPECT_EQ(AdapterShowsMode(c.adapter, ScreenMode::Text), c.mode0);
    EXPECT_EQ(AdapterShowsMode(c.adapter, ScreenMode::Graphics640x200), c.mode2);
    EXPECT_EQ(AdapterShowsMode(c.adapter, ScreenMode::Graphics640x350), c.mode9);
    // Mode numbers outside the three in the table are refused whatever the adapter, so the cast
    // values must fall through to false and not match a neighbouring mode.
    EXPECT_FALSE(AdapterShowsMode(c.adapter, static_cast<ScreenMode>(1)));
    EXPECT_FALSE(AdapterShowsMode(c.adapter, static_cast<ScreenMode>(13)));
  }
}

// ---- key mapping ----------------------------------------------------------------------

SDL_Keysym Sym(SDL_Keycode sym, Uint16 mod = KMOD_NONE, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  // SDLK_UP is SDL_SCANCODE_UP with the mask bit set, so clearing that bit gives the scan code
  // back, while SDLK_x is a plain character code and stays UNKNOWN. A scan code passed explicitly
  // wins; that lets the Kp8AsUp case pair the Up key code with the keypad's 8.
  SDL_Keysym k{};
  k.sym = sym;
  k.mod = mod;
  // Keys without a character carry their scan code in the key code.
  k.scancode = scancode != SDL_SCANCODE_UNKNOWN ? scancode
               : (sym & SDLK_SCANCODE_MASK) ? static_cast<SDL_Scancode>(sym & ~SDLK_SCANCODE_MASK)
                                            : SDL_SCANCODE_UNKNOWN;
  return k;
}

using Kind = KeyAction::Kind;

// One press and the action expected from it. A want of {} is a default KeyAction, used for presses
// that must yield no key text.
struct KeyCase {
  const char* name;
  SDL_Keysym key;
  KeyAction want;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failures
// instead of a dump of the struct's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Keypad cases pass Kind::Keypad with the same code as the matching plain key: 8 on the keypad and
// the Up arrow both carry 72, and the kind alone tells them apart.
KeyAction Ext(char code, Kind kind = Kind::Key) { return {kind, ExtendedKey(code)}; }
KeyAction Char(char c) { return {Kind::Key, KeyText(1, c)}; }

class MapKeyDownTest : public ::testing::TestWithParam<KeyCase> {};

// The sizes are asserted before the loop because it indexes want.text by got's length. Characters
// and kinds are compared as ints so that a failure prints numbers; codes such as 13 or 27 would
// not be readable as characters.
TEST_P(MapKeyDownTest, GivesTheKeyText) {
  const KeyCase& c = GetParam();
  const KeyAction got = MapKeyDown(c.key);
  EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.want.kind));
  ASSERT_EQ(got.text.size(), c.want.text.size());
  for (size_t i = 0; i < got.text.size(); ++i) EXPECT_EQ(int(got.text[i]), int(c.want.text[i])) << i;
}

// The lambda at the end turns the case name into the test's name, so names have to be unique and
// made of letters, digits or underscores, with no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keys, MapKeyDownTest,
    ::testing::Values(
        KeyCase{"F1", Sym(SDLK_F1), Ext(59)}, KeyCase{"F2", Sym(SDLK_F2), Ext(60)},
        KeyCase{"F3", Sym(SDLK_F3), Ext(61)}, KeyCase{"F10", Sym(SDLK_F10), Ext(68)},
        KeyCase{"F11", Sym(SDLK_F11), {}}, KeyCase{"ShiftF1", Sym(SDLK_F1, KMOD_LSHIFT), Ext(59)},
        KeyCase{"Up", Sym(SDLK_UP), Ext(72)}, KeyCase{"Down", Sym(SDLK_DOWN), Ext(80)},
        KeyCase{"Left", Sym(SDLK_LEFT), Ext(75)}, KeyCase{"Right", Sym(SDLK_RIGHT), Ext(77)},
        KeyCase{"PgUp", Sym(SDLK_PAGEUP), Ext(73)}, KeyCase{"PgDn", Sym(SDLK_PAGEDOWN), Ext(81)},
        KeyCase{"Home", Sym(SDLK_HOME), Ext(71)}, KeyCase{"End", Sym(SDLK_END), Ext(79)},
        KeyCase{"Ins", Sym(SDLK_INSERT), Ext(82)}, KeyCase{"Del", Sym(SDLK_DELETE), Ext(83)},
        KeyCase{"Enter", Sym(SDLK_RETURN), Char(13)}, KeyCase{"KpEnter", Sym(SDLK_KP_ENTER), Char(13)},
        KeyCase{"Escape", Sym(SDLK_ESCAPE), Char(27)}, KeyCase{"Backspace", Sym(SDLK_BACKSPACE), Char(8)},
        // Printable keys come as text input, so a press of its own means nothing.
        KeyCase{"LetterX", Sym(SDLK_x), {}}, KeyCase{"Digit8", Sym(SDLK_8), {}},
        KeyCase{"ShiftedDigit", Sym(SDLK_5, KMOD_LSHIFT), {}}, KeyCase{"Space", Sym(SDLK_SPACE), {}},
        KeyCase{"PlainC", Sym(SDLK_c), {}}, KeyCase{"CtrlC", Sym(SDLK_c, KMOD_LCTRL), {Kind::Interrupt, {}}},
        KeyCase{"RightCtrlC", Sym(SDLK_c, KMOD_RCTRL), {Kind::Interrupt, {}}},
        KeyCase{"CtrlBreak", Sym(SDLK_PAUSE, KMOD_LCTRL), {Kind::Interrupt, {}}},
        KeyCase{"AltEnter", Sym(SDLK_RETURN, KMOD_LALT), {Kind::ToggleFullscreen, {}}},
        KeyCase{"AltKpEnter", Sym(SDLK_KP_ENTER, KMOD_RALT), {Kind::ToggleFullscreen, {}}},
        KeyCase{"PrintScreen", Sym(SDLK_PRINTSCREEN), {Kind::SaveScreenshot, {}}},
        // The keypad by scan code, whichever key code Num Lock gave it.
        KeyCase{"Kp8", Sym(SDLK_KP_8, KMOD_NONE), Ext(72, Kind::Keypad)},
        KeyCase{"Kp8AsUp", Sym(SDLK_UP, KMOD_NONE, SDL_SCANCODE_KP_8), Ext(72, Kind::Keypad)},
        KeyCase{"Kp8NumLock", Sym(SDLK_KP_8, KMOD_NUM), Ext(72, Kind::Keypad)},
        KeyCase{"Kp2", Sym(SDLK_KP_2), Ext(80, Kind::Keypad)},
        KeyCase{"Kp4", Sym(SDLK_KP_4), Ext(75, Kind::Keypad)},
        KeyCase{"Kp6", Sym(SDLK_KP_6), Ext(77, Kind::Keypad)},
        KeyCase{"Kp9", Sym(SDLK_KP_9), Ext(73, Kind::Keypad)},
        KeyCase{"Kp3", Sym(SDLK_KP_3), Ext(81, Kind::Keypad)},
        KeyCase{"Kp7", Sym(SDLK_KP_7), Ext(71, Kind::Keypad)},
        KeyCase{"Kp1", Sym(SDLK_KP_1), Ext(79, Kind::Keypad)},
        KeyCase{"Kp0", Sym(SDLK_KP_0), Ext(82, Kind::Keypad)},
        KeyCase{"KpPeriod", Sym(SDLK_KP_PERIOD), Ext(83, Kind::Keypad)},
        KeyCase{"Kp5", Sym(SDLK_KP_5), {Kind::Keypad, {}}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// ---- geometry -------------------------------------------------------------------------

TEST(AspectRect, LargestCentred4By3) {
  struct Case {
    int out_w, out_h;
    SDL_Rect want;
  };
  // For 1280 x 720 the height is the limit: 720 * 4 / 3 = 960 wide, and the 320 columns left over
  // are halved to x = 160. For 641 x 481 the width is the limit: 641 * 3 / 4 rounds down to 480,
  // and half of the one spare row rounds down to y = 0. A 1 x 1 output leaves no whole row, and
  // zero or negative sizes give an all-zero rectangle.
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720}},     {1280, 720, {160, 0, 960, 720}},
      {800, 800, {0, 100, 800, 600}},   {1920, 1080, {240, 0, 1440, 1080}},
      {641, 481, {0, 0, 641, 480}},     {1, 1, {0, 0, 1, 0}},
      {0, 0, {0, 0, 0, 0}},             {-5, 100, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SDL_Rect r = AspectRect(c.out_w, c.out_h);
    // SDL_Rect is a plain C struct without operator==, so the members are compared one by one.
    EXPECT_TRUE(r.x == c.want.x && r.y == c.want.y && r.w == c.want.w && r.h == c.want.h)
        << c.out_w << "x" << c.out_h << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

// Sweeps sizes in odd steps so that widths and heights meet many different remainders in the
// division by 3 and 4, wide and tall windows alike.
TEST(AspectRect, StaysInsideAndWithinAPixelOf4By3) {
  for (int w = 200; w <= 2600; w += 37) {
    for (int h = 150; h <= 1700; h += 29) {
      const SDL_Rect r = AspectRect(w, h);
      ASSERT_GE(r.x, 0);
      ASSERT_GE(r.y, 0);
      ASSERT_LE(r.x + r.w, w);
      ASSERT_LE(r.y + r.h, h);
      ASSERT_TRUE(r.w == w || r.h == h) << w << "x" << h;  // touches two sides
      // Rounding one side down costs less than a pixel, so the cross products differ by a few
      // units at most: 641 x 480 gives 1923 against 1920. Exact equality would fail for sizes that
      // 4:3 does not divide.
      ASSERT_LE(std::abs(r.w * 3 - r.h * 4), 4) << w << "x" << h;
      // An odd remainder cannot be split evenly, so the two margins may differ by one pixel.
      ASSERT_LE(std::abs((w - r.w) - 2 * r.x), 1);
      ASSERT_LE(std::abs((h - r.h) - 2 * r.y), 1);
    }
  }
}

TEST(ChooseUpscale, SmallestWholeFactorsCoveringTheDestination) {
  struct Case {
    int image_w, image_h, dest_w, dest_h, max_w, max_h;
    UpscaleFactors want;
  };
  // The factor is the quotient rounded up per axis: 960 / 640 = 1.5 gives 2 and 720 / 350 = 2.06
  // gives 3. With a texture limit, the enlarged image must fit it: 3000 / 640 asks for 5, but 2048
  // / 640 allows 3, and 2000 / 350 asks for 6 where 2048 / 350 allows 5. A limit of 0 means no
  // limit.
  const Case cases[] = {
      {640, 350, 960, 720, 0, 0, {2, 3}},
      {640, 200, 960, 720, 0, 0, {2, 4}},
      {640, 350, 640, 350, 0, 0, {1, 1}},
      {640, 350, 320, 240, 0, 0, {1, 1}},      // smaller window: no upscale, linear shrinks
      {640, 350, 1440, 1080, 0, 0, {3, 4}},
      {640, 350, 3000, 2000, 2048, 2048, {3, 5}},  // capped by the largest texture
      {640, 350, 9000, 9000, 100, 100, {1, 1}},    // never below 1
      {640, 350, 0, 0, 0, 0, {1, 1}},
  };
  for (const Case& c : cases) {
    const UpscaleFactors got = ChooseUpscale(c.image_w, c.image_h, c.dest_w, c.dest_h, c.max_w, c.max_h);
    EXPECT_EQ(got, c.want) << c.dest_w << "x" << c.dest_h << " gave " << got.x << "," << got.y;
  }
}

// ---- the one-pass scaler --------------------------------------------------------------

// The two passes the scaler stands for, done literally: a nearest-neighbour enlargement by
// whole factors, then a linear filter of that to the destination with the same sampling
// points and 8-bit weights.
std::vector<uint32_t> TwoPasses(const IndexedImage& image, const std::array<uint32_t, 16>& colours, int w, int h) {
  // The factors must come from the same ChooseUpscale rule as the scaler's, with no texture limit,
  // or the sampling points of the two results would not line up.
  const UpscaleFactors f = ChooseUpscale(image.width, image.height, w, h, 0, 0);
  const int big_w = image.width * f.x, big_h = image.height * f.y;
  std::vector<uint32_t> big(static_cast<size_t>(big_w) * big_h);
  for (int y = 0; y < big_h; ++y)
    for (int x = 0; x < big_w; ++x)
      big[static_cast<size_t>(y) * big_w + x] = colours[image.pixels[static_cast<size_t>(y / f.y) * image.width + x / f.x]];
  // The image is already enlarged here, so the factor passed is 1 and the taps index the enlarged
  // line, not the source line.
  auto taps = [](int big_n, int dest) {  // the enlarged line sampled linearly, no factor
    return AxisTaps(big_n, dest, 1);
  };
  const std::vector<ScaleTap> xs = taps(big_w, w), ys = taps(big_h, h);
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto at = [&](int bx, int by) { return big[static_cast<size_t>(by) * big_w + bx]; };
      const ScaleTap tx = xs[static_cast<size_t>(x)], ty = ys[static_cast<size_t>(y)];
      // Blends along one enlarged row. Equal neighbours skip BlendColours, so a flat area keeps
      // its exact palette colour whatever rounding the blend does.
      auto across = [&](int by) {
        const uint32_t a = at(tx.a, by), b = at(tx.b, by);
        return a == b ? a : BlendColours(a, b, tx.weight);
      };
      // Across first, then down. The blend across already yields a packed 32-bit colour, so its
      // rounding is part of the expected result, and swapping the two directions could change the
      // last bit of a channel.
      const uint32_t top = across(ty.a), bottom = across(ty.b);
      out[static_cast<size_t>(y) * w + x] = top == bottom ? top : BlendColours(top, bottom, ty.weight);
    }
  }
  return out;
}

// Gives a pattern in which horizontal neighbours always differ: a step right adds 7, shifted by at
// most 4 through the (x * y) % 5 term, so the change is 3 to 11 and never a multiple of 16. A
// column sampled one pixel off therefore shows up in the comparison.
IndexedImage Checkered(int w, int h) {
  IndexedImage image{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.pixels.push_back(static_cast<uint8_t>((x * 7 + y * 3 + (x * y) % 5) % 16));
  return image;
}

TEST(PictureScaler, OnePassGivesWhatTheTwoPassesGive) {
  struct Case { int image_w, image_h, w, h; } cases[] = {
      {64, 35, 96, 72}, {64, 20, 96, 72}, {64, 35, 64, 35}, {64, 35, 50, 40}, {64, 35, 144, 108},
      {64, 35, 101, 77}, {640, 350, 960, 720},
  };
  // One scaler serves all the sizes in turn, larger and smaller, so anything it kept from an
  // earlier size and wrongly reused would appear as a mismatch.
  PictureScaler scaler;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const IndexedImage image = Checkered(c.image_w, c.image_h);
    // Drawn into a wider surface: the pitch is honoured and nothing beyond the width is touched.
    const size_t pitch = static_cast<size_t>(c.w) + 3;
    // The whole surface starts at a marker value, which lets the loop below tell whether the three
    // spare pixels at the end of a row were written.
    std::vector<uint32_t> surface(pitch * static_cast<size_t>(c.h), 0x12345678u);
    // The pitch is counted in pixels, not bytes, unlike the pitch of an SDL_Surface.
    scaler.Scale(image, OpaquePalette(), surface.data(), pitch, c.w, c.h);
    const std::vector<uint32_t> want = TwoPasses(image, OpaquePalette(), c.w, c.h);
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        // The surface is indexed with the pitch and the reference with the width, since the
        // reference has no spare pixels at the end of its rows.
        ASSERT_EQ(surface[static_cast<size_t>(y) * pitch + x], want[static_cast<size_t>(y) * c.w + x]) << x << "," << y;
      }
      for (size_t x = static_cast<size_t>(c.w); x < pitch; ++x) ASSERT_EQ(surface[static_cast<size_t>(y) * pitch + x], 0x12345678u);
    }
  }
}

// Every screen row gets the same share of the window's rows (within one), so no text row or
// line comes out thicker than another: the weight each source row receives is summed.
TEST(PictureScaler, EverySourceLineGetsAnEvenShare) {
  struct Case { int image, dest; } cases[] = {{350, 720}, {200, 720}, {350, 1080}, {640, 960}, {350, 525}, {200, 1017}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.image) + " -> " + std::to_string(c.dest));
    // Image and destination are passed as squares so that one call gives the factor for a single
    // axis; f.x and f.y come out equal.
    const UpscaleFactors f = ChooseUpscale(c.image, c.image, c.dest, c.dest, 0, 0);
    std::vector<double> share(static_cast<size_t>(c.image));
    // A destination row splits its weight between two source lines: a weight of 64 adds 0.75 to a
    // and 0.25 to b. Each tap hands out exactly 1, so the shares add up to the destination size.
    for (const ScaleTap& t : AxisTaps(c.image, c.dest, f.x)) {
      share[t.a] += (256 - t.weight) / 256.0;
      share[t.b] += t.weight / 256.0;
    }
    const double each = static_cast<double>(c.dest) / c.image;
    // For 350 lines on 720 rows the even share is 2.06. The first and last lines are left out, as
    // they have a neighbour on one side only.
    for (int i = 1; i + 1 < c.image; ++i) EXPECT_NEAR(share[static_cast<size_t>(i)], each, 1.0) << i;
  }
}

TEST(PictureScaler, WholeFactorsAreNearestNeighbour) {
  const std::vector<ScaleTap> taps = AxisTaps(350, 700, 2);
  for (int i = 0; i < 700; ++i) EXPECT_EQ(taps[static_cast<size_t>(i)], (ScaleTap{static_cast<uint16_t>(i / 2), static_cast<uint16_t>(i / 2), 0}));
}

// ---- screenshots ----------------------------------------------------------------------


class TempDirTest : public ::testing::Test {
 protected:
  // The process id and test name keep test processes running side by side out of each other's
  // directory. Whatever an earlier run with the same id left there is removed first, because the
  // screenshot tests depend on which names are free.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(::testing::TempDir()) /
          ("window_test_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // GoogleTest runs TearDown after a failed ASSERT too, so the directory goes either way.
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// A flat image of one palette index. The cast comes before the multiplication so that the product
// is computed in size_t.
IndexedImage Image(int w, int h, uint8_t colour) {
  return IndexedImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, colour)};
}

using ScreenshotTest = TempDirTest;

// With 002 taken beforehand, the first shot gets 001 and the second has to step over 002 to 003.
// The foreign file's text is compared afterwards to show that it was not truncated.
TEST_F(ScreenshotTest, TakesTheFirstFreeNameAndNeverOverwrites) {
  std::ofstream(dir / "velmorance-002.png") << "someone else's";
  std::string why;
  const auto first = SaveScreenshot(dir.string(), Image(640, 350, 12), &why);
  ASSERT_TRUE(first) << why;
  EXPECT_EQ(fs::path(*first).filename(), "velmorance-001.png");
  const auto second = SaveScreenshot(dir.string(), Image(640, 200, 1), &why);
  ASSERT_TRUE(second) << why;
  EXPECT_EQ(fs::path(*second).filename(), "velmorance-003.png");
  EXPECT_EQ(Slurp(dir / "velmorance-002.png"), "someone else's");

  const testing::RgbImage a = testing::ReadPng(*first), b = testing::ReadPng(*second);
  EXPECT_EQ(a.width, 640);
  EXPECT_EQ(a.height, 350);
  // Stops here if the PNG could not be decoded, since the lines below index the pixel data.
  // Palette index 12 must come back as FF 55 55.
  ASSERT_FALSE(a.rgb.empty());
  EXPECT_EQ(a.rgb[0], 0xFF);
  EXPECT_EQ(a.rgb[1], 0x55);
  EXPECT_EQ(a.rgb[2], 0x55);
  EXPECT_EQ(b.height, 200);

  // A gap left by a deleted shot is used again.
  fs::remove(*first);
  const auto third = SaveScreenshot(dir.string(), Image(640, 350, 0), &why);
  ASSERT_TRUE(third) << why;
  EXPECT_EQ(fs::path(*third).filename(), "velmorance-001.png");
}

// A directory blocks the name just as a file does: the search has to move on to 002 and not fail
// on 001.
TEST_F(ScreenshotTest, ANameTakenByADirectoryIsSkipped) {
  fs::create_directory(dir / "velmorance-001.png");
  std::string why;
  const auto path = SaveScreenshot(dir.string(), Image(8, 8, 3), &why);
  ASSERT_TRUE(path) << why;
  EXPECT_EQ(fs::path(*path).filename(), "velmorance-002.png");
}

TEST_F(ScreenshotTest, AMissingDirectoryFailsWithItsName) {
  std::string why;
  const auto path = SaveScreenshot((dir / "absent").string(), Image(8, 8, 3), &why);
  EXPECT_FALSE(path);
  EXPECT_NE(why.find("absent"), std::string::npos) << why;
}

// A PNG cannot have zero width or height, so the save must fail, give a reason, and leave the
// directory empty. A leftover file would also take up a number for later shots.
TEST_F(ScreenshotTest, AFailedWriteLeavesNoFileBehind) {
  std::string why;
  const auto path = SaveScreenshot(dir.string(), IndexedImage{}, &why);  // an empty image
  EXPECT_FALSE(path);
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(fs::is_empty(dir));
}

// The working directory belongs to the whole process. It is restored before the ASSERT, since a
// failed assertion returns at once and would leave later tests inside a directory that TearDown
// has removed.
TEST_F(ScreenshotTest, EmptyDirectoryMeansTheCurrentOne) {
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  std::string why;
  const auto path = SaveScreenshot("", Image(8, 8, 3), &why);
  fs::current_path(old);
  ASSERT_TRUE(path) << why;
  EXPECT_TRUE(fs::exists(dir / "velmorance-001.png"));
}

// ---- the backend on SDL's dummy driver ------------------------------------------------

ScreenModel Mode9Model() {
  // The size and the pixel buffer are set before Pixel() is used, which needs both in place. The
  // two halves have different colours so that a check can tell left from right.
  ScreenModel m;
  m.mode = ScreenMode::Graphics640x350;
  m.width_px = 640;
  m.height_px = 350;
  m.pixels.assign(640u * 350u, 1);
  // Left half blue (1), right half light red (12).
  for (int y = 0; y < 350; ++y)
    for (int x = 320; x < 640; ++x) m.Pixel(x, y) = 12;
  // Code that changes the pixels later must call Touch() as well, because Present goes by the
  // version and not by the pixels.
  m.version = 1;
  return m;
}

// Returns the live window with the lowest id from 1 to 255, or null if there is none. It
// identifies the backend's window only while a single window is open, so an old backend has to be
// gone before the next is opened.
SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 256; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// The modifiers travel inside the event, so SDL's global modifier state stays as it was.
// SDL_PushEvent copies the event, which is why a local variable will do.
void PushKeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, SDL_Scancode sc = SDL_SCANCODE_UNKNOWN) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym = Sym(sym, mod, sc);
  SDL_PushEvent(&e);
}

void PushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The copy stops one byte short of the buffer and the event starts zeroed, so the text stays
  // terminated even when it is cut.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

// The user closes the window, or the system asks the program to quit.
void PushClose() {
  // Needs an open window, because the event carries that window's id.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = SDL_GetWindowID(TheWindow());
  SDL_PushEvent(&e);
}
void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// Without allow_dummy the backend refuses the dummy driver, as
// AStandInDriverIsNoDisplayUnlessAllowed checks.
WindowOptions DummyOptions(RendererKind renderer = RendererKind::Software, int finish_wait_ms = 5000) {
  WindowOptions options;
  options.allow_dummy = true;
  options.renderer = renderer;
  options.finish_wait_ms = finish_wait_ms;
  return options;
}

// Opens backends on SDL's dummy driver. The variable is set in SetUp because SDL reads it when
// video starts, which has to be before Open. The base class SetUp and TearDown are called
// explicitly, the latter last, so the directory outlives the backend.
class DummyWindowTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override {
    // Destroys the backend while the driver variable and the screenshot directory still exist; the
    // window pointer is invalid from here on.
    backend.reset();
    unsetenv("SDL_VIDEODRIVER");
    TempDirTest::TearDown();
  }
  // Set shots_dir before calling this, since it is copied into the options here. A failed ASSERT
  // inside leaves this function but not the calling test.
  void Open(Adapter adapter = Adapter::Ega, RendererKind renderer = RendererKind::Software,
            int finish_wait_ms = 5000) {
    std::string why;
    renderer_kind = renderer;
    WindowOptions options = DummyOptions(renderer, finish_wait_ms);
    options.shots_dir = shots_dir;
    backend = OpenWindowBackend(adapter, &why, options);
    ASSERT_TRUE(backend) << why;
    window = TheWindow();
    ASSERT_NE(window, nullptr);
  }
  // The colour shown at a point of the window, as 0xRRGGBB.
  uint32_t ShownAt(int x, int y) {
    // The software path draws on the window's surface and the accelerated path through a renderer.
    // SDL does not allow both on one window, so the read must follow the kind that was opened.
    if (renderer_kind == RendererKind::Software) {
      SDL_Surface* s = SDL_GetWindowSurface(window);
      EXPECT_NE(s, nullptr);
      if (!s) return 0xDEAD;
      // The surface decides its own pixel size, so only that many bytes are copied into a zeroed
      // value, and SDL_GetRGB decodes them by the surface's format.
      Uint32 px = 0;
      std::memcpy(&px, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                  s->format->BytesPerPixel);
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(px, s->format, &r, &g, &b);
      return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }
    SDL_Renderer* r = SDL_GetRenderer(window);
    const SDL_Rect one{x, y, 1, 1};
    Uint32 px = 0;
    EXPECT_EQ(SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0) << SDL_GetError();
    // Drops the alpha byte so that both paths give a plain 0xRRGGBB.
    return px & 0xFFFFFF;
  }

  std::unique_ptr<Backend> backend;
  // Borrowed from the backend, which owns it; Open looks it up again for each new backend.
  SDL_Window* window = nullptr;
  RendererKind renderer_kind = RendererKind::Software;
  std::string shots_dir;  // where PrintScreen saves, as the program passes it
  // GoogleTest builds a new fixture object per test, so changes to the model do not carry over to
  // the next one.
  ScreenModel model = Mode9Model();
};

constexpr RendererKind kBothRenderers[] = {RendererKind::Software, RendererKind::Accelerated};

// SetUp has selected the dummy driver, and the default options do not allow it. The call must
// return null and name the driver in its message.
TEST_F(DummyWindowTest, AStandInDriverIsNoDisplayUnlessAllowed) {
  std::string why;
  EXPECT_EQ(OpenWindowBackend(Adapter::Ega, &why), nullptr);
  EXPECT_NE(why.find("dummy"), std::string::npos) << why;
}

TEST_F(DummyWindowTest, ModesFollowTheAdapter) {
  for (Adapter a : {Adapter::Ega, Adapter::Cga, Adapter::Mono}) {
    Open(a);
    for (ScreenMode mode : {ScreenMode::Text, ScreenMode::Graphics640x200, ScreenMode::Graphics640x350}) {
      EXPECT_EQ(backend->CanShowMode(mode), AdapterShowsMode(a, mode)) << mode;
    }
    // Needed before the next Open: assigning to backend would create the new window while the old
    // one still exists, and TheWindow would then find the old one.
    backend.reset();
  }
}

// With true NextKey waits for input; with false it returns an empty key when nothing is pending.
// Calls with true have input queued beforehand, or the test would hang.
TEST_F(DummyWindowTest, KeysComeInTheOrderTyped) {
  Open();
  PushKeyDown(SDLK_F1);
  PushKeyDown(SDLK_x);  // the press of a printable key gives nothing...
  PushText("x");        // ...its text does
  PushKeyDown(SDLK_RETURN);
  PushKeyDown(SDLK_RIGHT);
  EXPECT_EQ(backend->NextKey(model, false).key, ExtendedKey(scan::F1));
  EXPECT_EQ(backend->NextKey(model, true).key, "x");
  EXPECT_EQ(backend->NextKey(model, false).key, "\r");
  EXPECT_EQ(backend->NextKey(model, false).key, ExtendedKey(scan::Right));
  EXPECT_EQ(backend->NextKey(model, false).key, "");
}

void PushWheel(int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.x = x;
  e.wheel.y = y;
  e.wheel.direction = direction;
  SDL_PushEvent(&e);
}

// A notch of the wheel is a week: turned away from the user (or flipped towards) a Left, the
// other way or tilted right a Right; it wakes a wait as a key does.
TEST_F(DummyWindowTest, AWheelNotchIsALeftOrARight) {
  // The events give 1 + 2 + 1 + 1 + 0 = 5 keys: y = 1 is a Left, y = -2 two Rights, the flipped -1
  // counts as +1 and is a Left, the tilt is a Right, and a wheel event without movement gives
  // nothing.
  Open();
  const KeyText left = ExtendedKey(scan::Left), right = ExtendedKey(scan::Right);
  PushWheel(0, 1);
  PushWheel(0, -2);
  PushWheel(0, -1, SDL_MOUSEWHEEL_FLIPPED);
  PushWheel(1, 0);
  PushWheel(0, 0);
  for (const KeyText& want : {left, right, right, left, right}) EXPECT_EQ(backend->NextKey(model, true).key, want);
  EXPECT_EQ(backend->NextKey(model, false).key, "");
}

// A keypad press is settled by what follows it: text right after it replaces the extended key,
// anything else lets the extended key through. The Num Lock bit alone does not decide. The eight
// events below make five keys.
TEST_F(DummyWindowTest, KeypadGivesItsDigitOrItsExtendedKeyNeverBoth) {
  Open();
  PushKeyDown(SDLK_KP_8, KMOD_NUM);  // Num Lock on: the system types the digit
  PushText("8");
  PushKeyDown(SDLK_KP_8);            // Num Lock off: no text follows
  PushKeyDown(SDLK_KP_3, KMOD_NUM);  // the modifier state says on, but no digit came
  PushKeyDown(SDLK_KP_5);            // the centre key means nothing without Num Lock
  PushKeyDown(SDLK_KP_PERIOD, KMOD_NUM);
  PushText(",");                     // a layout's decimal comma
  PushText("8");                     // typed text on its own stays a key
  EXPECT_EQ(backend->NextKey(model, false).key, "8");
  EXPECT_EQ(backend->NextKey(model, false).key, ExtendedKey(scan::Up));
  EXPECT_EQ(backend->NextKey(model, false).key, ExtendedKey(scan::PgDn));
  EXPECT_EQ(backend->NextKey(model, false).key, ",");
  EXPECT_EQ(backend->NextKey(model, false).key, "8");
  EXPECT_EQ(backend->NextKey(model, false).key, "");
}

TEST_F(DummyWindowTest, EndingEvents) {
  struct Case {
    const char* name;
    void (*push)();
    InputEnd::Why why;
    int signal;
  };
  // Ctrl+C in the window is reported the way a SIGINT would be, while closing or quitting carries
  // signal 0. Lambdas without captures convert to the plain function pointer in Case.
  const Case cases[] = {
      {"quit", PushQuit, InputEnd::Why::WindowClosed, 0},
      {"close", PushClose, InputEnd::Why::WindowClosed, 0},
      {"ctrl-c", [] { PushKeyDown(SDLK_c, KMOD_LCTRL); }, InputEnd::Why::Signal, SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    PushText("a");
    c.push();
    // The end comes at once, before the key typed ahead of it, and stays.
    for (int i = 0; i < 2; ++i) {
      const KeyResult r = backend->NextKey(model, true);
      EXPECT_EQ(r.key, "");
      // Has to be an ASSERT, as the next lines dereference the optional. The second round of the
      // loop shows that the end is reported again although its event is already used up.
      ASSERT_TRUE(r.end.has_value());
      EXPECT_EQ(r.end->why, c.why);
      EXPECT_EQ(r.end->signal, c.signal);
    }
    backend.reset();
  }
}

TEST_F(DummyWindowTest, PresentsThePictureIn4By3ThroughThePalette) {
  for (RendererKind kind : kBothRenderers) {
    SCOPED_TRACE(kind == RendererKind::Software ? "software" : "accelerated");
    Open(Adapter::Ega, kind);
    // 600 rows allow a width of 800, leaving 400 columns split into two bars of 200. The picture
    // spans x 200 to 999 and its halves meet at 600, so x = 795 lies in the right half. The resize
    // comes after Open, so Present has to use the current window size.
    SDL_SetWindowSize(window, 1200, 600);  // wide: pillarbox of 800 x 600 at x 200
    backend->Present(model);
    EXPECT_EQ(ShownAt(100, 300), 0x000000u);   // bar left of the picture
    EXPECT_EQ(ShownAt(400, 300), 0x0000AAu);   // left half: blue
    EXPECT_EQ(ShownAt(800, 300), 0xFF5555u);   // right half: light red
    EXPECT_EQ(ShownAt(1100, 300), 0x000000u);  // bar right of the picture
    EXPECT_EQ(ShownAt(795, 5), 0xFF5555u);     // right half reaches the top
    EXPECT_EQ(ShownAt(795, 595), 0xFF5555u);   // and the bottom
    backend.reset();
  }
}

TEST_F(DummyWindowTest, PresentsOnlyWhenTheModelChanged) {
  for (RendererKind kind : kBothRenderers) {
    SCOPED_TRACE(kind == RendererKind::Software ? "software" : "accelerated");
    // The previous pass painted the model with colour 14, so it is rebuilt before the next
    // renderer is tried.
    model = Mode9Model();
    Open(Adapter::Ega, kind);
    SDL_SetWindowSize(window, 800, 600);
    backend->Present(model);
    ASSERT_EQ(ShownAt(200, 300), 0x0000AAu);
    for (auto& p : model.pixels) p = 14;  // changed without a new version: not presented again
    backend->Present(model);
    EXPECT_EQ(ShownAt(200, 300), 0x0000AAu);
    model.Touch();
    backend->NextKey(model, false);  // a key read shows nothing new
    EXPECT_EQ(ShownAt(200, 300), 0x0000AAu);
    backend->Present(model);
    EXPECT_EQ(ShownAt(200, 300), 0xFFFF55u);
    EXPECT_EQ(ShownAt(600, 300), 0xFFFF55u);
    backend.reset();
  }
}

// A user event left in SDL's queue: still there afterwards means nobody waited on events.
void PushMarker() {
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}
bool MarkerStillQueued() {
  // SDL_GETEVENT takes the marker out of the queue, so the next case starts without it, and a
  // second call without a new marker returns false.
  SDL_Event e;
  return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT) == 1;
}

// The closing screen stays up until a key, a close or the time runs out; the wait is the
// option's (5 s for the program), shortened here.
TEST_F(DummyWindowTest, FinishKeepsTheLastScreenUntilAKeyACloseOrTheTimeout) {
  struct Case {
    const char* name;
    void (*push)();
    int wait_ms;
  };
  // Ten minutes in the first three cases means that an event which fails to end the wait shows up
  // as a hang. The last case queues nothing and relies on 30 ms running out. Space ends the wait
  // by its press alone, although MapKeyDown gives no text for it.
  const Case cases[] = {
      {"key", [] { PushKeyDown(SDLK_SPACE); }, 600000},
      {"close", PushClose, 600000},
      {"quit", PushQuit, 600000},
      {"timeout", [] {}, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Adapter::Ega, RendererKind::Software, c.wait_ms);
    SDL_SetWindowSize(window, 800, 600);
    backend->Present(model);
    for (auto& p : model.pixels) p = 14;  // the closing screen
    model.Touch();
    // Queued before Finish, so the wait can end at once. The new colour must be on the window all
    // the same, which shows that Finish draws first and waits afterwards.
    c.push();
    backend->Finish(model);
    EXPECT_EQ(ShownAt(400, 300), 0xFFFF55u);  // it was shown before the wait
    backend.reset();
  }
}

TEST_F(DummyWindowTest, FinishDoesNotWaitWhenTheUserAlreadyEndedOrAnsweredTheScreen) {
  struct Case {
    const char* name;
    void (*before)(Backend&, ScreenModel&);  // what happened before the program ended
  };
  // In the second case the key was read on the version that Finish gets, so that screen counts as
  // answered. In the third, Touch() makes the screen a new one, and it is the "b" still pending
  // from "ab" that makes waiting needless.
  const Case cases[] = {
      {"closed by the user (Ctrl+C)", [](Backend& b, ScreenModel& m) {
         PushKeyDown(SDLK_c, KMOD_LCTRL);
         EXPECT_TRUE(b.NextKey(m, true).end.has_value());
       }},
      {"a key taken on this very screen (a fatal message's key wait)", [](Backend& b, ScreenModel& m) {
         PushText("q");
         EXPECT_EQ(b.NextKey(m, true).key, "q");
       }},
      {"a key typed ahead", [](Backend& b, ScreenModel& m) {
         PushText("ab");
         EXPECT_EQ(b.NextKey(m, false).key, "a");
         m.Touch();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Adapter::Ega, RendererKind::Software, 600000);
    c.before(*backend, model);
    PushMarker();
    backend->Finish(model);
    EXPECT_TRUE(MarkerStillQueued());
    backend.reset();
  }
}

// The shot is taken inside NextKey, from the model passed to it, and the call goes on to the next
// real key. The model's version must stay the same, so a shot does not cause a redraw.
TEST_F(DummyWindowTest, PrintScreenSavesTheScreenAndSaysWhere) {
  shots_dir = dir.string();
  Open();
  const uint64_t version = model.version;
  PushKeyDown(SDLK_PRINTSCREEN);
  PushText("x");
  EXPECT_EQ(backend->NextKey(model, false).key, "x");  // PrintScreen is no key for the program
  EXPECT_EQ(model.version, version);
  const testing::RgbImage shot = testing::ReadPng((dir / "velmorance-001.png").string());
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 350);
  ASSERT_EQ(shot.rgb.size(), 640u * 350u * 3u);
  // Byte offset of column 500 in row 100 with three bytes a pixel: (64000 + 500) * 3 = 193500.
  // Column 500 is in the light red half.
  const size_t right = (100u * 640u + 500u) * 3u;
  EXPECT_EQ(shot.rgb[right], 0xFF);
  EXPECT_EQ(shot.rgb[right + 1], 0x55);
  const std::string title = SDL_GetWindowTitle(window);
  EXPECT_NE(title.find("velmorance-001.png"), std::string::npos) << title;
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(title.rfind("Velmorance", 0), 0u) << title;

  PushKeyDown(SDLK_PRINTSCREEN);
  backend->NextKey(model, false);
  EXPECT_TRUE(fs::exists(dir / "velmorance-002.png"));
}

TEST_F(DummyWindowTest, TextModeIsShownAtTheFontsSize) {
  shots_dir = dir.string();
  Open();
  // This local model is the one passed to NextKey, not the fixture's graphics model. The shot must
  // come out at 640 x 350 without the test setting any pixel size.
  ScreenModel text;  // mode 0, blank
  PushKeyDown(SDLK_PRINTSCREEN);
  backend->NextKey(text, false);
  const testing::RgbImage shot = testing::ReadPng((dir / "velmorance-001.png").string());
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 350);
}

}  // namespace
}  // namespace velmorance
