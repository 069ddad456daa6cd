// The data tool's one escape: quoted text in its messages and in its JSON report.
#include <gtest/gtest.h>

#include <string>

#include "tools/data/quoted.h"

namespace velmorance::datatool {
namespace {

struct QuoteCase {
  std::string text;
  QuoteStyle style;
  std::string quoted;
};

class QuotedText : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedText, EscapesWhatIsNotPrintable) {
  EXPECT_EQ(Quoted(GetParam().text, GetParam().style), GetParam().quoted);
}

// Texts with NUL bytes are built with an explicit length, since a plain literal would end at the
// first NUL. "\xFF" stands apart from "1-02-84" because the hex escape would otherwise swallow the
// digit 1.
INSTANTIATE_TEST_SUITE_P(
    Styles, QuotedText,
    ::testing::Values(
        QuoteCase{"01-02-84", QuoteStyle::Message, "\"01-02-84\""},
        QuoteCase{"a\"b\\c", QuoteStyle::Message, "\"a\\\"b\\\\c\""},
        QuoteCase{std::string("1-2\0\0", 5), QuoteStyle::Message, "\"1-2\\0\\0\""},
        QuoteCase{"12:00\n\x7F", QuoteStyle::Message, "\"12:00\\x0A\\x7F\""},
        QuoteCase{"caf\xC3\xA9", QuoteStyle::Message, "\"caf\\xC3\\xA9\""},
        QuoteCase{"a\"b\\c", QuoteStyle::Json, "\"a\\\"b\\\\c\""},
        QuoteCase{std::string("\0\x1F\x7F", 3), QuoteStyle::Json, "\"\\u0000\\u001f\\u007f\""},
        QuoteCase{"/data/caf\xC3\xA9/", QuoteStyle::Json, "\"/data/caf\xC3\xA9/\""},
        QuoteCase{"\xFF" "1-02-84", QuoteStyle::JsonBytes, "\"\\u00ff1-02-84\""},
        QuoteCase{std::string("01-02-8\xE9", 8), QuoteStyle::JsonBytes, "\"01-02-8\\u00e9\""}));

}  // namespace
}  // namespace velmorance::datatool
