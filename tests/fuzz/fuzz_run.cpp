// A whole headless run of the program over a directory made from the input, with keys
// from the input.
// Input: byte 0 chooses the adapter (0 EGA, 1 CGA, 2 mono, by its value mod 3); byte 1 is
// the number K of key bytes that follow; a key byte below 0x80 is that character, one from
// 0x80 up the extended key whose scan code is the byte minus 0x80 (F1 0xbb, F2 0xbc, Up 0xc8,
// Down 0xd0, Left 0xcb, Right 0xcd, PgUp 0xc9, PgDn 0xd1). The rest is the data set (dataset.h).
// Promises checked: the run ends in one of the program's ways (its exit status, or the end of
// the key script), with no exception escaping; the data files are unchanged afterwards.
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "dataset.h"
#include "finding.h"
#include "screen/headless.h"
#include "shell/shell.h"

using velmorance::fuzz::Expect;
using velmorance::fuzz::Finding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static velmorance::fuzz::InputDir dir;
  if (size < 2) return 0;

  using velmorance::ScreenMode;
  static const std::set<ScreenMode> kModes[3] = {
      {ScreenMode::Text, ScreenMode::Graphics640x200, ScreenMode::Graphics640x350},
      {ScreenMode::Text, ScreenMode::Graphics640x200},
      {ScreenMode::Text}};
  const std::set<ScreenMode>& modes = kModes[data[0] % 3];
  const size_t key_count = std::min<size_t>(data[1], size - 2);
  std::vector<velmorance::KeyText> keys;
  for (size_t i = 0; i < key_count; ++i) {
    const uint8_t b = data[2 + i];
    keys.push_back(b < 0x80 ? velmorance::KeyText(1, static_cast<char>(b))
                            : velmorance::ExtendedKey(static_cast<char>(b - 0x80)));
  }
  const auto files = dir.Write(data + 2 + key_count, size - 2 - key_count);

  const std::string home = dir.path().string();
  velmorance::EnvLookup env = [home](std::string_view name) -> std::optional<std::string> {
    if (name == "HOME" || name == "VELMORANCE_DRIVE_C") return home;
    return std::nullopt;
  };
  velmorance::HeadlessBackend backend(std::move(keys), modes, std::nullopt);
  try {
    const velmorance::RunOutcome outcome = velmorance::RunProgram(backend, env, {.data_path = home + "/"});
    if (!outcome.input_end) Expect(outcome.status == 0 || outcome.status == 1, "the run ended with a status the program never gives");
    else Expect(outcome.input_end->why == velmorance::InputEnd::Why::ScriptUsedUp, "the input ended for another reason than the script");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "uncaught %s: %s\n", typeid(e).name(), e.what());
    Finding("an exception escaped the program");
  } catch (...) {
    Finding("an exception of an unknown type escaped the program");
  }
  Expect(dir.Unchanged(files), "a data file changed");
  return 0;
}
