// TextConsole: writing with the pending wrap, placement of printed items, the line editor of
// ReadLine and ReadNumber, and the keyboard.
#include "screen/console.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/format.h"
#include "screen/graphics.h"

namespace velmorance {

namespace {

// Output runs through WriteChar and WriteRaw, which fill grid cells, draw the same cells in a
// graphics mode and touch the model so that its version changes. The cursor column may stand at 81
// after a full row, and the next character makes the move to a new row. Input runs through
// TakeKey, which presents before it waits; the line readers build on EditLine, ask again after a
// refused answer and hand the end of input to their caller. Newline counts scrolls so that
// EditLine can correct the echo positions it remembers.
constexpr size_t kLongestAnswer = 255;

// Bytes from 128 to 255 pass too, so accented and graphic characters of the code page can be
// typed.
bool Editable(uint8_t c) { return c >= 32 && c != 127; }

}  // namespace

TextConsole::TextConsole(ScreenModel& model, GraphicsScreen& graphics, Backend& backend)
    : model_(model), graphics_(graphics), backend_(backend) {}

// Row and column count from 1 and are not checked here, so the caller must keep them within the
// grid. The cursor does not move.
void TextConsole::PutCell(int row, int col, uint8_t ch) {
  model_.grid[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)] =
      CellOf(ch);
  // Over the picture a character replaces its whole cell; the pixels around the glyph take
  // attribute 0 (the background colour number only recolours that attribute on a display).
  if (graphics_.InGraphicsMode()) graphics_.DrawCell(row, col, ch, model_.fg, kBlack);
  model_.Touch();
}

void TextConsole::BlankGrid() {
  const Cell blank = CellOf(' ');
  for (auto& row : model_.grid) row.fill(blank);
}

// After a character in column 80 the cursor stays at 81, so a text that just fills the row neither
// scrolls nor leaves an empty row when a Newline follows.
void TextConsole::WriteChar(uint8_t ch) {
  if (model_.cursor_col > kCols) Newline();  // pending wrap
  PutCell(model_.cursor_row, model_.cursor_col, ch);
  ++model_.cursor_col;
}

// From row 23 the cursor only goes down to 24. From 24 or 25 the area scrolls and the cursor ends
// on row 24, so text that overflows row 25 goes on in row 24.
void TextConsole::Newline() {
  model_.cursor_col = 1;
  if (model_.cursor_row < kTextAreaRows) {
    ++model_.cursor_row;
  } else {
    // Rows 1..24 scroll, also from row 25; row 25 itself never moves.
    for (int r = 0; r + 1 < kTextAreaRows; ++r) model_.grid[r] = model_.grid[r + 1];
    // The freed row takes the colours now in force, not those of the row that moved up.
    model_.grid[kTextAreaRows - 1].fill(
        CellOf(' '));
    if (graphics_.InGraphicsMode()) graphics_.ScrollTextArea();
    model_.cursor_row = kTextAreaRows;
    ++scrolls_;
  }
  model_.Touch();
}

void TextConsole::WriteRaw(std::string_view text) {
  // As WriteChar one character after another, a row's worth at a time.
  while (!text.empty()) {
    if (model_.cursor_col > kCols) Newline();  // pending wrap
    const int row = model_.cursor_row, col = model_.cursor_col;
    // At column 79 this takes up to 81 - 79 = 2 characters. The wrap above keeps the column at 80
    // or less, so a run has at least one character and the loop ends.
    const std::string_view run = text.substr(0, static_cast<size_t>(kCols + 1 - col));
    const Cell cell = CellOf(' ');
    auto& cells = model_.grid[static_cast<size_t>(row - 1)];
    for (size_t i = 0; i < run.size(); ++i) {
      Cell& c = cells[static_cast<size_t>(col - 1) + i];
      c = cell;
      c.ch = static_cast<uint8_t>(run[i]);
    }
    if (graphics_.InGraphicsMode()) graphics_.DrawCells(row, col, run, model_.fg);
    model_.cursor_col = col + static_cast<int>(run.size());
    text.remove_prefix(run.size());
  }
  model_.Touch();
}

// An item too long for the rest of the row starts on the next one: at column 78 there is room for
// 3, so " 12 " with its 4 characters moves down. At column 1 a move would only leave an empty row,
// so a longer item is split by WriteRaw instead.
void TextConsole::PrintItem(std::string_view item, LineEnding ending) {
  const int room = kCols + 1 - model_.cursor_col;
  if (model_.cursor_col != 1 && static_cast<int>(item.size()) > room) Newline();
  WriteRaw(item);
  if (ending == LineEnding::EndLine) Newline();
}

void TextConsole::ClearScreen() {
  if (graphics_.InGraphicsMode() && graphics_.ViewportSet()) {
    graphics_.ClearViewport();  // the text and the cursor stay
    return;
  }
  if (graphics_.InGraphicsMode()) graphics_.ClearAll();
  BlankGrid();
  model_.cursor_row = 1;
  model_.cursor_col = 1;
  model_.Touch();
}

// The check comes before any change, so a throw leaves the cursor where it was. A move also
// cancels a pending wrap, since column 81 cannot be asked for.
void TextConsole::MoveCursor(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) {
    throw std::out_of_range("MoveCursor(" + std::to_string(row) + ", " + std::to_string(col) +
                            ") outside the 80 x 25 grid");
  }
  model_.cursor_row = row;
  model_.cursor_col = col;
  model_.Touch();
}

void TextConsole::PrintText(std::string_view text, LineEnding ending) { PrintItem(text, ending); }

void TextConsole::PrintNumber(int16_t value, LineEnding ending) { PrintItem(FormatFree(value), ending); }

void TextConsole::PrintNumber(float value, LineEnding ending) { PrintItem(FormatFree(value), ending); }

void TextConsole::PrintUsing(std::string_view picture, std::span<const float> values, LineEnding ending) {
  exact_.assign(values.begin(), values.end());
  PrintExactUsing(picture, ending);
}

void TextConsole::PrintUsing(std::string_view picture, std::span<const int16_t> values, LineEnding ending) {
  exact_.assign(values.begin(), values.end());
  PrintExactUsing(picture, ending);
}

// Unlike PrintItem, this writes from the cursor on without first moving a long line down. A
// picture without a number field throws in AppendUsing, before anything reaches the screen.
void TextConsole::PrintExactUsing(std::string_view picture, LineEnding ending) {
  formatted_.clear();
  AppendUsing(formatted_, picture, exact_);
  WriteRaw(formatted_);
  if (ending == LineEnding::EndLine) Newline();
}

// Keeps one echo for each character of the line, so Backspace cannot reach into the prompt. When
// input ends, the characters typed so far are dropped.
Answer<std::string> TextConsole::EditLine(bool* escape) {
  // For each character entered: where the cursor stood before it and the cell it went to,
  // so Backspace can undo it even after the echo wrapped or scrolled the TextArea.
  struct Echo {
    int before_row, before_col, row, col;
  };
  std::string line;
  std::vector<Echo> echoes;
  auto follow_scroll = [](int& row, uint64_t n) {
    if (row <= kTextAreaRows) row -= static_cast<int>(n);  // row 25 does not move
  };

  for (;;) {
    const Answer<KeyText> key = TakeKey(true);
    if (key.ended()) return key.end();
    if (key->size() != 1) continue;  // extended keys (and an empty text) do nothing here
    const uint8_t c = static_cast<uint8_t>((*key)[0]);
    if (c == kEnter) return line;
    // Without the pointer, Esc goes on to the Editable test and is dropped there as a control
    // character.
    if (c == kEscape && escape) {
      *escape = true;
      return line;
    }
    if (c == kBackspace) {
      if (line.empty()) continue;
      const Echo e = echoes.back();
      echoes.pop_back();
      line.pop_back();
      // A row below 1 means the character has scrolled off the top, so there is no cell to blank.
      if (e.row >= 1) PutCell(e.row, e.col, ' ');
      model_.cursor_row = std::max(e.before_row, 1);
      model_.cursor_col = e.before_col;
      model_.Touch();
      continue;
    }
    // At 255 characters further ones are ignored without an echo; Enter and Backspace are handled
    // above and still work.
    if (!Editable(c) || line.size() >= kLongestAnswer) continue;

    Echo e{model_.cursor_row, model_.cursor_col, 0, 0};
    const uint64_t scrolls_before = scrolls_;
    WriteChar(c);
    // Typing at row 24, column 81 scrolls first: the character lands at row 24, column 1, and the
    // position before it becomes row 23, column 81. Backspace then blanks the former and restores
    // the latter, pending wrap included.
    if (uint64_t n = scrolls_ - scrolls_before; n > 0) {
      for (Echo& old : echoes) {
        follow_scroll(old.before_row, n);
        follow_scroll(old.row, n);
      }
      follow_scroll(e.before_row, n);
    }
    // Read after the write, so this row needs no scroll correction; the cursor stands one column
    // past the character.
    e.row = model_.cursor_row;
    e.col = model_.cursor_col - 1;
    echoes.push_back(e);
    line += static_cast<char>(c);
  }
}

void TextConsole::MarkAnswerAtCursor(bool waiting) {
  if (model_.answer_at_cursor == waiting) return;
  model_.answer_at_cursor = waiting;
  model_.Touch();
}

Answer<std::string> TextConsole::ReadLine(std::string_view prompt) {
  for (;;) {
    WriteRaw(prompt);
    // Set before EditLine because its first key wait presents the model, and cleared before the
    // check for the end, so no way out leaves it set.
    MarkAnswerAtCursor(true);
    const Answer<std::string> answer = EditLine();
    MarkAnswerAtCursor(false);
    if (answer.ended()) return answer.end();
    Newline();
    if (std::optional<std::string> result = ScanLineAnswer(*answer)) return *result;
    // The cursor is already at column 1, so this leaves an empty row above the message.
    Newline();
    WriteRaw("Redo from start");
    Newline();
  }
}

// Esc leaves the cursor behind the typed text, while Enter moves it to the next row.
Answer<std::optional<std::string>> TextConsole::ReadLineOrEscape(std::string_view prompt) {
  WriteRaw(prompt);
  bool escaped = false;
  MarkAnswerAtCursor(true);
  const Answer<std::string> answer = EditLine(&escaped);
  MarkAnswerAtCursor(false);
  if (answer.ended()) return answer.end();
  if (escaped) return std::optional<std::string>();
  Newline();
  return std::optional<std::string>(*answer);
}

// A blank line gives 0 and 2.5 rounds to the even 2. 32768 prints "Overflow" and asks again, as
// "12abc" does without that word.
Answer<int16_t> TextConsole::ReadNumber(std::string_view prompt) {
  for (;;) {
    WriteRaw(prompt);
    MarkAnswerAtCursor(true);
    const Answer<std::string> answer = EditLine();
    MarkAnswerAtCursor(false);
    if (answer.ended()) return answer.end();
    Newline();
    const NumberAnswer result = ScanNumberAnswer(*answer);
    if (result.verdict == NumberAnswer::Verdict::Ok) return result.value;
    Newline();
    if (result.verdict == NumberAnswer::Verdict::Overflow) {
      WriteRaw("Overflow");
      Newline();
    }
    WriteRaw("Redo from start");
    Newline();
  }
}

Answer<KeyText> TextConsole::TakeKey(bool wait) {
  // What the user sees while the program waits: the screen as it stands now.
  if (wait) backend_.Present(model_);
  for (;;) {
    KeyResult r = backend_.NextKey(model_, wait);
    if (r.end) return *r.end;
    // An empty key during a wait only asks the backend again, so a waiting caller gets a key or
    // the end.
    if (!r.key.empty() || !wait) return std::move(r.key);
  }
}

Answer<char> TextConsole::WaitKey() {
  const Answer<KeyText> key = TakeKey(true);
  if (key.ended()) return key.end();
  // Taking the first byte relies on TakeKey(true) never giving an empty text.
  return IsExtended(*key) ? '\0' : (*key)[0];
}

Answer<char> TextConsole::WaitAnswerKey() {
  MarkAnswerAtCursor(true);
  const Answer<char> key = WaitKey();
  MarkAnswerAtCursor(false);
  return key;
}

Answer<KeyText> TextConsole::PollKey() { return TakeKey(false); }

Answer<KeyText> TextConsole::NextKeyBlocking() { return TakeKey(true); }

// Both checks precede the assignments, so a throw keeps the old colours. Cells store an attribute
// in one byte, where 256 would turn into 0. Text already on the grid keeps its colours.
void TextConsole::SetColour(Colour foreground, Colour background) {
  if (foreground.attribute < 0 || foreground.attribute > 255 || background.attribute < 0 ||
      background.attribute > 255) {
    throw std::invalid_argument("SetColour: colour outside 0..255");
  }
  if (graphics_.InGraphicsMode() && !graphics_.ColourAllowed(foreground)) {
    throw std::invalid_argument("SetColour: foreground " + std::to_string(foreground.attribute) +
                                " above the mode's highest attribute");
  }
  model_.fg = foreground;
  model_.bg = background;
  model_.Touch();
}

}  // namespace velmorance
