/*
 * Turns directory bytes into name and number pairs and writes such pairs back as lines.
 * EntryReader carries just two things between calls: the unread rest of the bytes and whether the
 * last field ended at a comma. Each field is scanned up to its terminator, which EndField then
 * consumes, so the next read starts cleanly. The reader views the caller's bytes without copying
 * them, so they must outlive it.
 */
#include "directory_format.h"

namespace directory_format {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string_view TrimTrailingSpaces(std::string_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

ReadResult EntryReader::Next(std::string& name, std::string& number) {
  // A comma after the last number adds nothing: "a,b," is one entry, then the end.
  if (AtEnd()) return ReadResult::kEnd;
  name = ReadField();
  // "Ann" alone stops here with name already overwritten, while "Ann," goes on and yields an empty
  // number.
  if (!after_comma_ && AtEnd()) return ReadResult::kEndsMidEntry;
  number = ReadField();
  return ReadResult::kEntry;
}

bool EntryReader::AtEnd() const {
  for (char c : rest_) {
    if (!IsSpace(c) && !IsLineEnd(c)) return false;
  }
  return true;
}

std::string EntryReader::ReadField() {
  // After a comma, a line end means an empty field, not a blank line. In "a,", CR LF, "b,c" the
  // first number is empty and b starts the next entry.
  if (!after_comma_) SkipBlankLines();
  SkipSpaces();
  std::string field = !rest_.empty() && rest_.front() == kQuote ? ReadQuoted() : ReadUnquoted();
  EndField();
  return field;
}

std::string EntryReader::ReadQuoted() {
  rest_.remove_prefix(1);
  const size_t end = rest_.find_first_of("\"\r\n");
  std::string value(rest_.substr(0, end));
  rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
  // When a line end stopped the scan instead, it stays in rest_ for EndField to consume.
  if (!rest_.empty() && rest_.front() == kQuote) {
    rest_.remove_prefix(1);
    const size_t field_end = rest_.find_first_of(",\r\n");
    rest_.remove_prefix(field_end == std::string_view::npos ? rest_.size() : field_end);
  }
  return value;
}

std::string EntryReader::ReadUnquoted() {
  const size_t end = rest_.find_first_of(",\r\n");
  const std::string_view value = rest_.substr(0, end);
  rest_.remove_prefix(value.size());
  return std::string(TrimTrailingSpaces(value));
}

// Consumes what ended the field (a comma, a line end or nothing at the end of the file).
void EntryReader::EndField() {
  after_comma_ = !rest_.empty() && rest_.front() == kComma;
  if (after_comma_) {
    rest_.remove_prefix(1);
  } else {
    SkipLineEnd();
  }
}

void EntryReader::SkipSpaces() {
  while (!rest_.empty() && IsSpace(rest_.front())) rest_.remove_prefix(1);
}

void EntryReader::SkipBlankLines() {
  for (;;) {
    // Looks ahead on a copy, so rest_ moves only once the line has proved blank.
    std::string_view line = rest_;
    while (!line.empty() && IsSpace(line.front())) line.remove_prefix(1);
    if (line.empty() || !IsLineEnd(line.front())) return;
    rest_ = line;
    SkipLineEnd();
  }
}

bool EntryReader::AtLineEnd() const { return !rest_.empty() && IsLineEnd(rest_.front()); }

void EntryReader::SkipLineEnd() {
  if (!AtLineEnd()) return;
  const bool crlf = rest_.size() >= 2 && rest_[0] == '\r' && rest_[1] == '\n';
  rest_.remove_prefix(crlf ? 2 : 1);
}

bool IsStorableField(std::string_view text) { return text.find_first_of("\"\r\n") == std::string_view::npos; }

// Nothing is escaped: a quote inside a field would end it early when read back.
void AppendEntryLine(std::string& file, std::string_view name, std::string_view number) {
  file += kQuote;
  file += name;
  file += kQuote;
  file += kComma;
  file += kQuote;
  file += number;
  file += kQuote;
  file += "\r\n";
}

}  // namespace directory_format
