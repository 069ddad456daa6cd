// The terminal's answers taken out of its input: whole answers go, keys typed around them stay,
// in order, and a sequence that is no answer reaches the program byte by byte as before.
#include "backends/terminal_replies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmorance {
namespace {

constexpr int kKeyUp = 0403;  // a key curses decoded (its KEY_UP)

// What the filter gives for the input: the keys (a byte as itself, a decoded key as "<259>")
// and the answers taken out. Each chunk is what one read brings; after each, the caller waits
// as the filter asks: the next chunk comes within the wait for the rest of an answer begun,
// after any other wait (curses' escape delay) and after the last nothing more comes.
struct Filtered {
  std::string keys;
  std::vector<std::string> answers;
};

Filtered Filter(const std::vector<std::vector<int>>& chunks) {
  ReplyFilter filter;
  Filtered out;
  for (size_t i = 0; i < chunks.size(); ++i) {
    for (int code : chunks[i]) filter.Take(code);
    if (!filter.AwaitsAnswer() || i + 1 == chunks.size()) filter.Release();
    for (int k; (k = filter.NextKey()) >= 0;) {
      out.keys += k <= 0xFF ? std::string(1, static_cast<char>(k)) : "<" + std::to_string(k) + ">";
    }
    for (std::string& a : filter.TakeAnswers()) out.answers.push_back(std::move(a));
  }
  return out;
}

std::vector<int> Bytes(const std::string& s) {
  std::vector<int> codes;
  for (char c : s) codes.push_back(static_cast<unsigned char>(c));
  return codes;
}

TEST(TerminalReplies, AnswersAreTakenOutAndKeysKept) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> chunks;
    Filtered want;
  };
  const std::string da1 = "\x1b[?1;2c", version = "\x1bP>|tmux 3.3a\x1b\\", size = "\x1b[4;350;640t";
  const Case cases[] = {
      {"tmux's answers, late, at a prompt", {Bytes(version + da1)}, {"", {version, da1}}},
      {"keys typed around the answers", {Bytes("7" + size + "8" + da1 + "\r")}, {"78\r", {size, da1}}},
      {"a decoded key after an answer", {Bytes(da1), {kKeyUp}}, {"<259>", {da1}}},
      {"a name ended by BEL", {Bytes("\x1bP>|XTerm(379)\x07")}, {"", {"\x1bP>|XTerm(379)\x07"}}},
      {"the second device attributes", {Bytes("\x1b[>41;379;0c")}, {"", {"\x1b[>41;379;0c"}}},
      {"an image protocol's reply", {Bytes("\x1b_Gi=1;OK\x1b\\")}, {"", {"\x1b_Gi=1;OK\x1b\\"}}},
      {"an answer split over two reads", {Bytes("\x1b[?63;"), Bytes("4c")}, {"", {"\x1b[?63;4c"}}},
      {"the rest of an answer never comes: dropped", {Bytes("\x1bP>|kitty(0.2")}, {"", {}}},
      {"a lone Esc is a key", {Bytes("\x1b")}, {"\x1b", {}}},
      {"Esc and a letter", {Bytes("\x1bx")}, {"\x1bx", {}}},
      {"Esc, then Esc and an answer", {Bytes("\x1b\x1b[?6c")}, {"\x1b", {"\x1b[?6c"}}},
      {"a key sequence curses does not know goes on as before", {Bytes("\x1b[1;5A")}, {"\x1b[1;5A", {}}},
      {"a lone CSI start is two keys", {Bytes("\x1b[")}, {"\x1b[", {}}},
      {"Esc P that is no answer", {Bytes("\x1bPq")}, {"\x1bPq", {}}},
      {"a decoded key while a sequence is held", {Bytes("\x1b["), {kKeyUp}}, {"\x1b[<259>", {}}},
  };
  for (const Case& c : cases) {
    const Filtered got = Filter(c.chunks);
    EXPECT_EQ(got.keys, c.want.keys) << c.what;
    EXPECT_EQ(got.answers, c.want.answers) << c.what;
  }
}

// The caller waits for the rest only where an answer has begun; a lone Esc is given at once.
TEST(TerminalReplies, TheRestIsAwaitedOnlyForAnAnswerBegun) {
  struct Case {
    const char* input;
    bool awaits;
  };
  const Case cases[] = {{"\x1b", false}, {"\x1b[", false}, {"\x1b[4;35", false}, {"\x1b[?1;", true},
                        {"\x1bP", false}, {"\x1bP>|tm", true}, {"\x1b_G", true}, {"x", false}};
  for (const Case& c : cases) {
    ReplyFilter filter;
    for (int code : Bytes(c.input)) filter.Take(code);
    EXPECT_EQ(filter.AwaitsAnswer(), c.awaits) << testing::PrintToString(std::string(c.input));
  }
}

TEST(TerminalReplies, NoiseWithoutAnEndIsBoundedAndDropped) {
  ReplyFilter filter;
  for (int code : Bytes("\x1bP>|" + std::string(2000, 'a') + "7")) filter.Take(code);
  filter.Release();
  std::string keys;
  for (int k; (k = filter.NextKey()) >= 0;) keys += static_cast<char>(k);
  EXPECT_LT(keys.size(), 2000u) << "the start of the noise is dropped as an answer";
  EXPECT_EQ(keys.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace velmorance
