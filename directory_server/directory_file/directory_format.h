// The directory file as bytes: reading its entries field by field and writing their lines.
// Plain C++ without platform headers, so that the reader also builds and is fuzzed on the host.
//
// A saved file holds one line per entry:  "name","number" CR LF
//
// Reading takes the file as a sequence of fields, two to an entry (name, then number), and is tolerant
// of files edited by hand:
// - A line ends at CR LF, at LF alone or at CR alone. No field reaches past the end of its line.
// - A field ends at a comma or at a line end. A comma promises another field on the same line, so a
//   comma at the end of a line or of the file gives an empty field.
// - Spaces and tabs around a field belong to it only inside quotes.
// - A field that starts with a quote runs to the next quote; commas inside belong to the value.
//   Anything between the closing quote and the field's end is dropped.
// - A field that does not start with a quote runs to the next comma or line end, quotes and all.
// - Where a field starts a line, blank lines (empty, or spaces and tabs only) before it are skipped.
//   Fields are read in sequence: a line of three fields runs on into the next entry.
// - A line with an odd number of quotes holds a stray one, which spoils that line and no other. The
//   line is read as if the stray quote were not there: the quote whose removal leaves a line as the
//   writer writes it, or else the line's last quote, the one left open at the line's end. A spoiled
//   line holds the rest of its entry and nothing more: its number runs to the line's end, commas and
//   all, and a spoiled line with only a name gives an empty number. So the next line starts the next
//   entry, as it would after the line without the stray quote. A line of one quote and blanks is blank.
// - The end-of-file test comes before each entry, never between its fields: the file has ended when
//   only blank lines remain. So a last line without a line end still loads, trailing blank lines are
//   no entry, and a file of 0 bytes is an empty directory.
// - A file that ends where the number of an entry should start ends in the middle of that entry, and so
//   does one that ends inside an open quote: a last line with no line end whose stray quote is the one
//   left open, as when a file is cut short inside a field.
#pragma once

#include <string>
#include <string_view>

namespace directory_format {

enum class ReadResult {
  kEntry,         // an entry was read whole
  kEnd,           // the file has no more entries
  kEndsMidEntry,  // the file ends after a name with no number, or inside an open quote
};

class EntryReader {
 public:
  explicit EntryReader(std::string_view file) : rest_(file) {}

  ReadResult Next(std::string& name, std::string& number);

 private:
  enum class FieldEnd { kCommaOrLineEnd, kLineEnd };

  bool AtEnd() const;
  std::string ReadField(FieldEnd on_spoiled_line);
  std::string ReadQuoted(FieldEnd end);
  std::string ReadUnquoted(FieldEnd end);
  void SkipSpaces();
  void MoveToNextFilledLine();
  bool MoveToNextLine();
  void EndField();

  // What remains of the current line (in the file or in `repaired_`), and the file after its line end.
  std::string_view line_;
  std::string_view rest_;
  std::string repaired_;
  // The current line held a stray quote.
  bool spoiled_ = false;
  // The current line is the file's last, has no line end, and its stray quote is the one left open.
  bool ends_open_ = false;
  // The last field ended at a comma, so the next one stands on the same line.
  bool after_comma_ = false;
};

// A file that begins with the UTF-8 byte-order mark (as UTF-8 text editors write) holds UTF-8 text.
// Takes the mark off the front of `file` and says whether it was there.
bool TakeUtf8Mark(std::string_view& file);

// Whether `text` can stand between the quotes of a field: it holds no quote, CR or LF.
// (No ANSI code page uses these bytes inside a multi-byte character, and neither does UTF-8.)
bool IsStorableField(std::string_view text);

// Appends the line of one entry; both fields must be storable.
void AppendEntryLine(std::string& file, std::string_view name, std::string_view number);

}  // namespace directory_format
