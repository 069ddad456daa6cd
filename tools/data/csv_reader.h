// Reading CSV as outside input: record by record from a stream, through libcsv, in bounded
// memory whatever the input holds. Quoted fields may hold separators, quotes (doubled) and line
// breaks; blanks around unquoted fields are dropped; LF, CR LF and CR end a line; a UTF-8
// byte-order mark at the start is passed over.
#pragma once

#include <deque>
#include <exception>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct csv_parser;

namespace velmorance::datatool {

struct CsvRecord {
  int line = 0;  // the line it starts on, from 1
  std::vector<std::string> fields;
};

// Why the input cannot be read further: a record or field over the limit, a quote out of
// place, a quoted field that never ends, a failed read.
struct CsvFailure {
  int line = 0;  // where the record it is about starts
  std::string text;
};

class CsvReader {
 public:
  // A record, and each field of it, holds at most this many bytes: the reader never holds more
  // than one record and a block of input.
  static constexpr size_t kMostBytes = 4096;

  explicit CsvReader(std::istream& in);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // The next record; blank lines are passed over. nullopt at the end of the input or at a
  // failure (failure() then says what). Throws std::bad_alloc when memory runs out.
  std::optional<CsvRecord> Next();
  const std::optional<CsvFailure>& failure() const { return failure_; }
  bool empty_input() const { return bytes_read_ == 0; }  // nothing but a byte-order mark


 private:
  friend struct CsvCallbacks;  // libcsv's callbacks, which call these two
  void EndField(const char* bytes, size_t size);
  void EndRecord(int terminator);
  void Feed();  // parses the next block of input
  void Fail(int line, std::string text);
  int RecordLine() const { return record_.fields.empty() ? line_ : record_.line; }

  std::istream& in_;
  std::unique_ptr<csv_parser> parser_;
  std::deque<CsvRecord> ready_;  // records the last block completed
  CsvRecord record_;             // the record being read
  size_t record_bytes_ = 0;
  int line_ = 1;                 // the line the input has reached
  bool after_cr_ = false;        // the last thing read ended a line with CR
  bool at_end_ = false;
  bool first_block_ = true;
  size_t bytes_read_ = 0;  // after the byte-order mark
  std::optional<CsvFailure> failure_;
  std::exception_ptr thrown_;  // from a callback, thrown again once libcsv has returned
};

// A field as the name of a column: blanks, quotes and angle brackets dropped, ASCII letters in
// lower case ("<DATE>", "Date Time").
std::string ColumnName(std::string_view field);

// The record names the columns of header ("date,time,djia,volume"), in that order, each
// compared as ColumnName.
bool IsHeader(const CsvRecord& record, std::string_view header);

// A record as a line of comma-separated fields, for messages.
std::string RecordText(const CsvRecord& record);

// When a one-field record seems to use another separator (';' or a tab), a hint that names
// it, starting with ": " to follow a message; empty otherwise.
std::string SeparatorHint(const CsvRecord& record);

}  // namespace velmorance::datatool
