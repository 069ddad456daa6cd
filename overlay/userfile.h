// The user overlay: a UserFile of the user's own numbers laid over the plots as small circles.
// It owns the open UserFile and its reader, asks for the file in the F2 dialog below a plot,
// aligns the file's weeks with the plotted weeks, and draws the markers over a plot that is
// done, one routine for each kind of slot a display's table row names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "display/displays.h"
#include "screen/screen.h"
#include "store/store.h"

namespace velmorance {

// A UserFile held in memory (it is small and never written), read one number at a time.
// A field ends at a blank, a comma, a line end (CR LF, or a line feed alone) or the end of
// the file; the end of the file is its last byte or an end-of-file mark (byte 26).
class UserFileReader {
 public:
  // Reads the whole file at a host path. False (and nothing open) when it cannot be read, is no
  // regular file, or is larger than 64 MiB.
  bool Open(const std::string& host_path);
  // Takes the bytes of a file directly (for tests and for Open).
  void OpenBytes(std::vector<uint8_t> bytes);
  void Close();
  bool IsOpen() const { return open_; }

  bool AtEnd() const { return position_ >= end_; }
  // The next number as a single; callers test AtEnd first.
  float NextValue();
  void Rewind() {
    position_ = 0;
    values_read_ = 0;
  }
  // Passes over the next n values as NextValue would, jumping where the file has been read
  // before: every redraw of a plot starts near its first shown value, not at the file's start.
  void SkipValues(size_t n);
  size_t position() const { return position_; }

 private:
  bool open_ = false;
  std::vector<uint8_t> bytes_;
  size_t end_ = 0;  // the last byte, or the first byte 26
  size_t position_ = 0;
  size_t values_read_ = 0;  // since the last Rewind
  // checkpoints_[i]: where value i * kCheckpointStride starts, for the values passed so far.
  // Buys the plot of 2000 with a user file aligned at 82 its speed: without them each redraw
  // reads the 18 years before it from the file's start, six times the whole redraw.
  static constexpr size_t kCheckpointStride = 32;
  std::vector<size_t> checkpoints_;

  // Values converted before, by number, with the position after each: a redraw after a move
  // reads again nearly the values the last one read (the bytes never change while the file is
  // open). Buys the benchmark's plot of 2000 with the user file a fifth (34 to 27 us a redraw).
  struct Converted {
    float value;
    size_t next;
  };
  static constexpr size_t kMemoLimit = 4096;  // a plot reads at most 260 values, and up to 31 to reach them
  std::unordered_map<size_t, Converted> memo_;
  float ReadValue();  // the next value from the text
};

// A field's text converted by the usual decimal reading rules: blanks, tabs and line feeds
// before the number are skipped, conversion stops at the first character that cannot continue
// it, no digits give 0. A value beyond the single range is held at the largest single.
float ConvertField(std::string_view field);

enum class UserFileKind { Daily, Weekly };  // five values a week, Monday to Friday, or one

struct UserFileState {
  bool UserFileOpen = false;
  std::string UserFileName;  // as opened, in the host's spelling, with the DataPath in front when it was added
  std::string typed_name;    // as typed (code page 437), for a backend that names the screen
  int16_t AlignmentYear = 0;  // the year number of the answer: 89, 100 for 2000, 101 for 2001
  UserFileKind Kind = UserFileKind::Weekly;
  UserFileReader file;
};

// Reading operations on the open UserFile.
inline bool AtEnd(const UserFileState& user) { return user.file.AtEnd(); }
inline float NextValue(UserFileState& user) { return user.file.NextValue(); }
inline void Rewind(UserFileState& user) { user.file.Rewind(); }
void CloseUserFile(UserFileState& user);  // closes the file; UserFileOpen becomes false

// The F2 dialog in rows 21 to 23 below a plot, and its parts. The plot stays on the screen;
// a file opened is marked over it at once. Done, or the end of input during a question.
Answer<Done> UserFileDialog(Screen& screen, UserFileState& user, const DataStore& store, const DisplayState& display);
Answer<Done> EnterUserFileName(Screen& screen, UserFileState& user, const DataStore& store,
                               const DisplayState& display);
void ClearPromptRows(TextConsole& console);
void RestoreFooter(TextConsole& console, const DisplayState& display);
// The name as the dialog opens it: the typed name in the host's spelling, the DataPath (the
// host's already) in front unless the name has a drive (":") or is a host absolute path ("/..."
// or "~/...").
std::string UserFilePathName(std::string_view data_path, std::string_view typed);

// Which file week goes to which plotted week slot.
struct Alignment {
  int FirstSlot = 0;  // the week slot that receives file week SkipCount; past the plot's weeks: no marker
  int SkipCount = 0;  // the file week (from 1) shown in slot FirstSlot
};
Alignment AlignUserFile(const YearCatalogue& catalogue, const WeekCursor& cursor, int16_t alignment_year,
                        int back_weeks);

// The markers on the price panel of the plot on the screen (its viewport and window in force),
// for a plot of `slots` weeks or `slots` trading days that end with the cursor's week. They read
// the file from its first byte; the caller rewinds it.
void DrawWeekMarkers(GraphicsScreen& graphics, UserFileState& user, const YearCatalogue& catalogue,
                     const WeekCursor& cursor, int slots);
void DrawDayMarkers(GraphicsScreen& graphics, UserFileState& user, const YearCatalogue& catalogue,
                    const WeekCursor& cursor, int slots);

// The value the open file marks at `slot` of the display just drawn (nullopt where it marks
// none, or no file is open), read as the markers are, then Rewind.
std::optional<float> MarkedValue(UserFileState& user, const DataStore& store, const DisplayKind& shown, int slot);

// The markers of the open file over the display just drawn, by the kind of its slots, then Rewind.
void DrawMarkers(GraphicsScreen& graphics, UserFileState& user, const DataStore& store, const DisplayKind& shown);

}  // namespace velmorance
