#include "directory_format.h"

#include <algorithm>

namespace directory_format {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// A saved line holds four quotes; one more can be stray.
constexpr size_t kQuotesOfASavedLineAndAStrayOne = 5;

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string_view TrimTrailingSpaces(std::string_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Splits the first line off `text`, without its line end, consumes the line end and counts the line's
// quotes, in one pass; `ended` says whether the line had a line end.
std::string_view TakeLine(std::string_view& text, size_t& quotes, bool& ended) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* at = begin;
  quotes = 0;
  for (; at != end && *at != '\r' && *at != '\n'; ++at) quotes += *at == kQuote;
  const std::string_view line(begin, static_cast<size_t>(at - begin));
  ended = at != end;
  const bool crlf = end - at >= 2 && at[0] == '\r' && at[1] == '\n';
  text.remove_prefix(std::min(text.size(), line.size() + (crlf ? 2 : 1)));
  return line;
}

// Spaces and tabs, and at most one quote, which would be stray.
bool IsBlank(std::string_view line) {
  bool quote_seen = false;
  for (char c : line) {
    if (c == kQuote && !quote_seen) {
      quote_seen = true;
    } else if (!IsSpace(c)) {
      return false;
    }
  }
  return true;
}

// "name","number" with no other quote: a line as the writer writes it.
bool IsSavedLine(std::string_view line) {
  if (line.size() < 5 || line.front() != kQuote || line.back() != kQuote) return false;
  const size_t name_end = line.find(kQuote, 1);
  return line.substr(name_end, 3) == "\",\"" && line.find(kQuote, name_end + 3) == line.size() - 1;
}

std::string WithoutQuoteAt(std::string_view line, size_t at) {
  std::string without(line.substr(0, at));
  without += line.substr(at + 1);
  return without;
}

// The line that has `quotes` quotes, an odd number, with its stray one taken out; `left_open` says
// whether that was the last quote, the one left open at the line's end.
std::string WithoutStrayQuote(std::string_view line, size_t quotes, bool& left_open) {
  left_open = false;
  if (quotes == kQuotesOfASavedLineAndAStrayOne) {
    for (size_t at = line.find(kQuote); at != std::string_view::npos; at = line.find(kQuote, at + 1)) {
      std::string candidate = WithoutQuoteAt(line, at);
      if (IsSavedLine(candidate)) return candidate;
    }
  }
  left_open = true;
  return WithoutQuoteAt(line, line.rfind(kQuote));
}

}  // namespace

ReadResult EntryReader::Next(std::string& name, std::string& number) {
  if (AtEnd()) return ReadResult::kEnd;
  name = ReadField(FieldEnd::kCommaOrLineEnd);
  if (!after_comma_) {
    if (spoiled_) {
      number.clear();
      return ends_open_ ? ReadResult::kEndsMidEntry : ReadResult::kEntry;
    }
    if (AtEnd()) return ReadResult::kEndsMidEntry;
  }
  number = ReadField(FieldEnd::kLineEnd);
  // Only the file's last line can end open, so a field read from it is the entry's last.
  return ends_open_ ? ReadResult::kEndsMidEntry : ReadResult::kEntry;
}

// Only blank lines remain, where a line of one quote and blanks is blank too, unless the file ends in
// that line: its quote is then left open.
bool EntryReader::AtEnd() const {
  for (char c : line_) {
    if (!IsSpace(c)) return false;
  }
  bool quote_on_line = false;
  for (char c : rest_) {
    if (IsLineEnd(c)) {
      quote_on_line = false;
    } else if (c == kQuote && !quote_on_line) {
      quote_on_line = true;
    } else if (!IsSpace(c)) {
      return false;
    }
  }
  return !quote_on_line;
}

// `on_spoiled_line` says where the field ends if its line is spoiled: an entry's number takes the rest.
std::string EntryReader::ReadField(FieldEnd on_spoiled_line) {
  if (!after_comma_) MoveToNextFilledLine();
  SkipSpaces();
  const FieldEnd end = spoiled_ ? on_spoiled_line : FieldEnd::kCommaOrLineEnd;
  std::string field = !line_.empty() && line_.front() == kQuote ? ReadQuoted(end) : ReadUnquoted(end);
  EndField();
  return field;
}

std::string EntryReader::ReadQuoted(FieldEnd end) {
  line_.remove_prefix(1);
  const size_t close = line_.find(kQuote);
  std::string value(line_.substr(0, close));
  if (close == std::string_view::npos) {
    line_ = {};
    return value;
  }
  line_.remove_prefix(close + 1);
  const size_t field_end = end == FieldEnd::kLineEnd ? std::string_view::npos : line_.find(kComma);
  line_.remove_prefix(std::min(field_end, line_.size()));
  return value;
}

std::string EntryReader::ReadUnquoted(FieldEnd end) {
  const size_t field_end = end == FieldEnd::kLineEnd ? std::string_view::npos : line_.find(kComma);
  const std::string_view value = line_.substr(0, field_end);
  line_.remove_prefix(value.size());
  return std::string(TrimTrailingSpaces(value));
}

// Consumes the comma that ended the field; a field that ends otherwise has used up its line.
void EntryReader::EndField() {
  after_comma_ = !line_.empty() && line_.front() == kComma;
  if (after_comma_) line_.remove_prefix(1);
}

void EntryReader::SkipSpaces() {
  while (!line_.empty() && IsSpace(line_.front())) line_.remove_prefix(1);
}

void EntryReader::MoveToNextFilledLine() {
  while (MoveToNextLine() && !ends_open_ && IsBlank(line_)) {
  }
}

bool EntryReader::MoveToNextLine() {
  line_ = {};
  spoiled_ = false;
  ends_open_ = false;
  if (rest_.empty()) return false;
  size_t quotes = 0;
  bool ended = false;
  const std::string_view line = TakeLine(rest_, quotes, ended);
  spoiled_ = quotes % 2 == 1;
  if (spoiled_) {
    bool left_open = false;
    repaired_ = WithoutStrayQuote(line, quotes, left_open);
    ends_open_ = left_open && !ended;
    line_ = repaired_;
  } else {
    line_ = line;
  }
  return true;
}

bool TakeUtf8Mark(std::string_view& file) {
  if (file.substr(0, kUtf8Mark.size()) != kUtf8Mark) return false;
  file.remove_prefix(kUtf8Mark.size());
  return true;
}

bool IsStorableField(std::string_view text) { return text.find_first_of("\"\r\n") == std::string_view::npos; }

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
