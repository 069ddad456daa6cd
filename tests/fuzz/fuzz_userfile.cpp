// The UserFile reader over arbitrary bytes: every value is read to the end of the file.
// Promises checked: each NextValue moves the read position on (a reader that stands still
// would hang the marker drawing), every value is finite (values beyond the single range are
// held at the largest single), and a Rewind reads the same values again.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "finding.h"
#include "overlay/userfile.h"

using velmorance::fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velmorance::UserFileReader reader;
  reader.OpenBytes(std::vector<uint8_t>(data, data + size));

  std::vector<float> first_pass;
  while (!reader.AtEnd()) {
    const size_t before = reader.position();
    const float v = reader.NextValue();
    Expect(reader.position() > before, "NextValue did not move the read position");
    Expect(std::isfinite(v), "NextValue gave a value that is not finite");
    first_pass.push_back(v);
  }
  Expect(first_pass.size() <= size, "more values than bytes");

  reader.Rewind();
  for (float v : first_pass) {
    Expect(!reader.AtEnd(), "the second pass ended early");
    const float again = reader.NextValue();
    Expect(again == v || (std::isnan(again) && std::isnan(v)), "the second pass read another value");
  }
  Expect(reader.AtEnd(), "the second pass did not end where the first did");

  // Skipping values lands where reading them would: from the start, and again from a point
  // already read (the reader may jump there).
  if (!first_pass.empty()) {
    const size_t n = size % first_pass.size();
    for (int round = 0; round < 2; ++round) {
      reader.Rewind();
      reader.SkipValues(n);
      Expect(!reader.AtEnd(), "SkipValues went past the end");
      const float v = reader.NextValue();
      Expect(v == first_pass[n] || (std::isnan(v) && std::isnan(first_pass[n])), "SkipValues landed on another value");
    }
    reader.Rewind();
    reader.SkipValues(first_pass.size());
    Expect(reader.AtEnd(), "skipping every value did not reach the end");
  }

  // The field conversion on its own, over the whole input as one field.
  const float whole = velmorance::ConvertField(std::string_view(reinterpret_cast<const char*>(data), size));
  Expect(std::isfinite(whole), "ConvertField gave a value that is not finite");
  return 0;
}
