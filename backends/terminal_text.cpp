#include "backends/terminal_text.h"

#include <utility>
#include <vector>

#include "backends/key_map.h"
#include "base/cp437.h"

namespace velmorance {

KeyText TypedCharacters::Take(unsigned char byte) {
  const bool continuation = (byte & 0xC0) == 0x80;
  if (!continuation) held_.clear();  // a new character: one begun before it is broken
  if (held_.empty() && continuation) return {};  // the rest of a character that was dropped
  held_ += static_cast<char>(byte);
  if (held_.size() < Utf8SequenceLength(static_cast<unsigned char>(held_[0]))) return {};
  const std::vector<KeyText> keys = MapTextInput(std::exchange(held_, {}));
  return keys.empty() ? KeyText{} : keys.front();
}

}  // namespace velmorance
