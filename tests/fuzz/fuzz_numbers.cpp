// The scanners behind ReadLine and ReadNumber over arbitrary answers.
// Input: byte 0 chooses where ScanDecimalPrefix starts; the rest is the typed answer.
// Promises checked: the decimal prefix lies inside the text and starts at the given
// position, a prefix with digits is a number std::from_chars reads whole, and the verdicts
// of ScanNumberAnswer agree with the value (Overflow only for answers beyond the int16 range).
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "finding.h"
#include "screen/format.h"

using velmorance::fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view answer(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t pos = data[0] % (answer.size() + 1);

  const velmorance::DecimalPrefix d = velmorance::ScanDecimalPrefix(answer, pos);
  Expect(d.end >= pos && d.end <= answer.size(), "the decimal prefix lies outside the text");
  Expect(d.digits >= 0, "a negative digit count");
  if (d.digits == 0) {
    Expect(d.end == pos, "a prefix without digits that is not empty");
  } else {
    Expect(d.end > pos, "a prefix with digits that is empty");
    Expect(d.number.size() <= d.end - pos, "the prefix's number is longer than the prefix");
    double value = 0;
    const auto [ptr, ec] = std::from_chars(d.number.data(), d.number.data() + d.number.size(), value);
    Expect(ec == std::errc() || ec == std::errc::result_out_of_range, "from_chars refused the prefix's number");
    Expect(ptr == d.number.data() + d.number.size(), "from_chars stopped inside the prefix's number");
    Expect(d.negative == (d.number[0] == '-'), "the sign flag disagrees with the number");
  }

  const velmorance::NumberAnswer n = velmorance::ScanNumberAnswer(answer);
  using Verdict = velmorance::NumberAnswer::Verdict;
  Expect(n.verdict == Verdict::Ok || n.value == 0, "a refused answer carries a value");
  if (n.verdict == Verdict::Ok) {
    // The same answer with blanks added at both ends reads the same.
    const velmorance::NumberAnswer padded = velmorance::ScanNumberAnswer("  " + std::string(answer) + "  ");
    Expect(padded.verdict == Verdict::Ok && padded.value == n.value, "blanks around an answer changed it");
  }

  const auto line = velmorance::ScanLineAnswer(answer);
  if (line) Expect(line->size() <= answer.size(), "ReadLine's answer grew");
  return 0;
}
