// The UserFile laid over the plots: its state and reader, the F2 dialog and the markers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmorance {

struct Session;

// A UserFile held in memory (it is small and never written), read one number at a time.
// A field ends at a blank, a comma, a line end (CR LF, or a line feed alone) or the end of
// the file; the end of the file is its last byte or an end-of-file mark (byte 26).
class UserFileReader {
 public:
  // Reads the whole file at a host path. False (and nothing open) when it cannot be read.
  bool Open(const std::string& host_path);
  // Takes the bytes of a file directly (for tests and for Open).
  void OpenBytes(std::vector<uint8_t> bytes);
  void Close();
  bool IsOpen() const { return open_; }

  bool AtEnd() const { return position_ >= end_; }
  // The next number as a single; callers test AtEnd first.
  float NextValue();
  void Rewind() { position_ = 0; }
  size_t position() const { return position_; }

 private:
  bool open_ = false;
  std::vector<uint8_t> bytes_;
  size_t end_ = 0;  // the last byte, or the first byte 26
  size_t position_ = 0;
};

// A field's text converted by the usual decimal reading rules: blanks, tabs and line feeds
// before the number are skipped, conversion stops at the first character that cannot continue
// it, no digits give 0. A value beyond the single range is held at the largest single.
float ConvertField(std::string_view field);

struct UserFileState {
  bool UserFileOpen = false;
  std::string UserFileName;  // as opened, with the DataPath in front when it was added
  int16_t AlignmentYear = 0;
  char UserFileKind = 'W';  // 'D' daily, 'W' weekly
  UserFileReader file;
};

// Reading operations on the open UserFile.
bool AtEnd(Session& s);
float NextValue(Session& s);
void Rewind(Session& s);
void CloseUserFile(Session& s);  // closes the file; UserFileOpen becomes false

// The F2 dialog in rows 21 to 23 below a plot, and its parts.
void UserFileDialog(Session& s);
void EnterUserFileName(Session& s);
void ClearPromptRows(Session& s);
void RestoreFooter(Session& s);
// The name as the dialog opens it: DataPath in front unless the name has a drive (":") or
// is a host absolute path ("/..." or "~/...").
std::string UserFilePathName(std::string_view data_path, std::string_view typed);

// Which file week goes to which plotted week slot.
struct Alignment {
  int FirstSlot = 0;  // the week slot that receives file week SkipCount; beyond the plot: no marker
  int SkipCount = 0;  // the file week (from 1) shown in slot FirstSlot
};
Alignment AlignUserFile(const Session& s, int back_weeks);

// The markers on the price panel of the plot on the screen (its viewport and window in force).
void DrawWeekMarkers(Session& s);
void DrawDayMarkers(Session& s);

}  // namespace velmorance
