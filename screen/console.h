// TextConsole: the 80 x 25 character screen and the keyboard. Every text the program
// shows and every key it reads passes through here. In a graphics mode the grid lies
// over the picture: characters are drawn into their cells and a scroll moves pixels.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/answer.h"
#include "screen/backend.h"
#include "screen/colour.h"
#include "screen/keys.h"
#include "screen/model.h"

namespace velmorance {

class GraphicsScreen;

enum class LineEnding { Stay, EndLine };

class TextConsole {
 public:
  TextConsole(ScreenModel& model, GraphicsScreen& graphics, Backend& backend);

  void ClearScreen();
  void MoveCursor(int row, int col);  // throws std::out_of_range outside 1..25 / 1..80
  void PrintText(std::string_view text, LineEnding ending);
  void PrintNumber(int16_t value, LineEnding ending);
  void PrintNumber(float value, LineEnding ending);
  void PrintUsing(std::string_view picture, std::span<const float> values, LineEnding ending);
  void PrintUsing(std::string_view picture, std::span<const int16_t> values, LineEnding ending);
  void PrintUsing(std::string_view picture, std::initializer_list<float> values, LineEnding ending) {
    PrintUsing(picture, std::span<const float>(values.begin(), values.size()), ending);
  }
  void PrintUsing(std::string_view picture, std::initializer_list<int16_t> values, LineEnding ending) {
    PrintUsing(picture, std::span<const int16_t>(values.begin(), values.size()), ending);
  }
  // Each text on a row of its own (PrintText with EndLine).
  void PrintLines(std::span<const std::string_view> lines) {
    for (std::string_view line : lines) PrintText(line, LineEnding::EndLine);
  }
  void PrintLines(std::initializer_list<std::string_view> lines) {
    PrintLines(std::span<const std::string_view>(lines.begin(), lines.size()));
  }
  // The keyboard. Each wait first presents the screen (Backend::Present), then takes the key;
  // each gives the end of input instead when no key will come again.
  Answer<std::string> ReadLine(std::string_view prompt);
  Answer<int16_t> ReadNumber(std::string_view prompt);
  // The prompt and a line edited as ReadLine edits it, taken as typed (no scan, so never "Redo
  // from start"): Enter gives the line (the cursor then on the next line), Esc nullopt.
  Answer<std::optional<std::string>> ReadLineOrEscape(std::string_view prompt);
  Answer<char> WaitKey();          // NUL for an extended key, whose scan code is dropped
  Answer<char> WaitAnswerKey();    // WaitKey for a one-key question: its answer goes at the cursor
  Answer<KeyText> NextKeyBlocking();  // the key loop's wait: the whole key text
  Answer<KeyText> PollKey();       // presents nothing and never waits; empty when no key is queued
  void SetColour(Colour foreground, Colour background);  // each an attribute from 0 to 255
  // Scrolls of the TextArea so far: a caller can tell whether its text moved what stood above.
  uint64_t scrolls() const { return scrolls_; }

  // Rule 1 of the grid: one character at the cursor (pending wrap first), and the newline.
  void WriteChar(uint8_t ch);
  void Newline();

 private:
  // A cell holding ch in the colours in force.
  Cell CellOf(uint8_t ch) const {
    return Cell{ch, static_cast<uint8_t>(model_.fg.attribute), static_cast<uint8_t>(model_.bg.attribute)};
  }
  Answer<KeyText> TakeKey(bool wait);  // the backend's next key, presenting first when it waits
  void WriteRaw(std::string_view text);
  void PrintExactUsing(std::string_view picture, LineEnding ending);  // PrintUsing of exact_
  void PrintItem(std::string_view item, LineEnding ending);  // placement, then the item
  void PutCell(int row, int col, uint8_t ch);                // grid cell and its pixels
  void BlankGrid();
  // The line typed up to Enter; with `escape` set, Esc ends it too and sets *escape.
  Answer<std::string> EditLine(bool* escape = nullptr);
  void MarkAnswerAtCursor(bool waiting);  // ScreenModel::answer_at_cursor

  ScreenModel& model_;
  GraphicsScreen& graphics_;
  Backend& backend_;
  uint64_t scrolls_ = 0;  // scrolls of the TextArea so far, so the line editor can follow its text
  // PrintUsing's values as doubles and its line, kept so that no print allocates.
  std::vector<double> exact_;
  std::string formatted_;
};

}  // namespace velmorance
