// Reading CSV through libcsv.
#include "tools/data/csv_reader.h"

#include <csv.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <istream>
#include <new>
#include <utility>

#include "base/ascii.h"

namespace velmorance::datatool {

namespace {

// How many lines a field's bytes run over: LF, CR LF and a CR alone each end one.
int LineBreaks(const char* bytes, size_t size) {
  int breaks = 0;
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == size || bytes[i + 1] != '\n'))) ++breaks;
  }
  return breaks;
}

const std::string kLimit = std::to_string(CsvReader::kMostBytes);

}  // namespace

// libcsv is C: an exception must not pass through it, so one thrown in a callback waits in
// thrown_ until csv_parse has returned, and the callbacks after it do nothing.
struct CsvCallbacks {
  static void Field(void* bytes, size_t size, void* reader) {
    auto* r = static_cast<CsvReader*>(reader);
    if (r->thrown_ || r->failure_) return;
    try {
      r->EndField(static_cast<const char*>(bytes), size);
    } catch (...) {
      r->thrown_ = std::current_exception();
    }
  }
  static void Record(int terminator, void* reader) {
    auto* r = static_cast<CsvReader*>(reader);
    if (r->thrown_ || r->failure_) return;
    try {
      r->EndRecord(terminator);
    } catch (...) {
      r->thrown_ = std::current_exception();
    }
  }
};

CsvReader::CsvReader(std::istream& in) : in_(in), parser_(std::make_unique<csv_parser>()) {
  // Every line end reported (so that lines can be counted), a quote out of place and a quoted
  // field left open at the end taken as errors.
  if (csv_init(parser_.get(), CSV_REPALL_NL | CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
}

CsvReader::~CsvReader() { csv_free(parser_.get()); }

std::optional<CsvRecord> CsvReader::Next() {
  while (ready_.empty() && !at_end_ && !failure_) Feed();
  if (ready_.empty()) return std::nullopt;
  CsvRecord record = std::move(ready_.front());
  ready_.pop_front();
  return record;
}

void CsvReader::Fail(int line, std::string text) {
  if (!failure_) failure_ = CsvFailure{line, std::move(text)};
}

void CsvReader::EndField(const char* bytes, size_t size) {
  if (record_.fields.empty()) record_.line = line_;
  record_bytes_ += size + (record_.fields.empty() ? 0 : 1);  // and the separator before it
  if (size > kMostBytes) {
    Fail(record_.line, "a field longer than " + kLimit + " bytes");
  } else if (record_bytes_ > kMostBytes) {
    Fail(record_.line, "a record longer than " + kLimit + " bytes");
  } else {
    record_.fields.emplace_back(bytes, size);
  }
  line_ += LineBreaks(bytes, size);
  after_cr_ = false;
}

void CsvReader::EndRecord(int terminator) {
  const bool had_fields = !record_.fields.empty();
  const bool blank = !had_fields || (record_.fields.size() == 1 && record_.fields[0].empty());
  if (!blank) ready_.push_back(std::move(record_));
  record_ = CsvRecord{};
  record_bytes_ = 0;
  if (terminator == '\r') {
    ++line_;
    after_cr_ = true;
  } else if (terminator == '\n') {
    if (!(after_cr_ && !had_fields)) ++line_;  // not the LF of a CR LF
    after_cr_ = false;
  }
}

void CsvReader::Feed() {
  std::array<char, 4096> block;
  in_.read(block.data(), static_cast<std::streamsize>(block.size()));
  size_t size = static_cast<size_t>(in_.gcount());
  if (in_.bad()) {
    Fail(line_, std::string("cannot be read: ") + std::strerror(errno));
    return;
  }
  const char* start = block.data();
  if (first_block_ && size >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0) {
    start += 3;
    size -= 3;
  }
  first_block_ = false;
  if (size == 0) {
    if (in_.good()) return;  // a block of nothing but the byte-order mark
    at_end_ = true;
    const int status = csv_fini(parser_.get(), CsvCallbacks::Field, CsvCallbacks::Record, this);
    if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
    if (status != 0 && !failure_) {
      if (csv_error(parser_.get()) != CSV_EPARSE) throw std::bad_alloc();
      Fail(RecordLine(), "a quoted field without its closing quote");
    }
    return;
  }
  bytes_read_ += size;
  const size_t parsed = csv_parse(parser_.get(), start, size, CsvCallbacks::Field, CsvCallbacks::Record, this);
  if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
  if (failure_) return;
  if (parsed < size) {
    if (csv_error(parser_.get()) != CSV_EPARSE) throw std::bad_alloc();  // CSV_ENOMEM, CSV_ETOOBIG
    Fail(RecordLine(), "a quote out of place (a field that holds a quote is written in quotes, the quote doubled)");
    return;
  }
  // The field being read is held whole by libcsv: it must stay within the limit too.
  const size_t pending = parser_->entry_pos;
  if (pending > kMostBytes) {
    Fail(RecordLine(), "a field longer than " + kLimit + " bytes");
  } else if (record_bytes_ + pending > kMostBytes) {
    Fail(RecordLine(), "a record longer than " + kLimit + " bytes");
  }
}

std::string ColumnName(std::string_view field) {
  std::string name;
  for (char c : field) {
    if (c != ' ' && c != '\t' && c != '"' && c != '\'' && c != '<' && c != '>') name += LowerAscii(c);
  }
  return name;
}

bool IsHeader(const CsvRecord& record, std::string_view header) {
  for (const std::string& field : record.fields) {
    const size_t comma = header.find(',');
    if (header.empty() || ColumnName(field) != ColumnName(header.substr(0, comma))) return false;
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
  }
  return header.empty() && !record.fields.empty();
}

std::string RecordText(const CsvRecord& record) {
  std::string text;
  for (size_t i = 0; i < record.fields.size(); ++i) {
    if (i > 0) text += ',';
    text += record.fields[i];
  }
  return text;
}

std::string SeparatorHint(const CsvRecord& record) {
  if (record.fields.size() != 1) return "";
  const std::string& only = record.fields[0];
  if (only.find(';') != std::string::npos) return ": the fields seem to be separated by ';' where this form takes ','";
  if (only.find('\t') != std::string::npos) return ": the fields seem to be separated by tabs where this form takes ','";
  return "";
}

}  // namespace velmorance::datatool
