// The directory file as bytes: reading its entries field by field and writing their lines.
// Plain C++ without platform headers, so that the reader also builds and is fuzzed on the host.
//
// A saved file holds one line per entry:  "name","number" CR LF
//
// Reading takes the file as a sequence of fields, two to an entry (name, then number), and is tolerant
// of files edited by hand:
// - A line ends at CR LF, at LF alone or at CR alone.
// - A field ends at a comma or at a line end. A comma promises another field on the same line, so a
//   comma at the end of a line or of the file gives an empty field.
// - Spaces and tabs around a field belong to it only inside quotes.
// - A field that starts with a quote runs to the next quote; commas inside belong to the value. A line
//   end before the closing quote ends the value, so a stray quote spoils one line, not the rest of the
//   file. Anything between the closing quote and the field's end is dropped.
// - A field that does not start with a quote runs to the next comma or line end, quotes and all.
// - Where a field starts a line, blank lines (empty, or spaces and tabs only) before it are skipped.
//   Fields are read in sequence: a line of three fields runs on into the next entry.
// - The end-of-file test comes before each entry, never between its fields: the file has ended when
//   only spaces, tabs and line ends remain. So a last line without a line end still loads, trailing
//   blank lines are no entry, and a file of 0 bytes is an empty directory.
// - A file that ends where the number of an entry should start ends in the middle of that entry.
#pragma once

#include <string>
#include <string_view>

namespace directory_format {

enum class ReadResult {
  kEntry,         // an entry was read whole
  kEnd,           // the file has no more entries
  kEndsMidEntry,  // the file ends after a name with no number
};

class EntryReader {
 public:
  explicit EntryReader(std::string_view file) : rest_(file) {}

  ReadResult Next(std::string& name, std::string& number);

 private:
  bool AtEnd() const;
  std::string ReadField();
  std::string ReadQuoted();
  std::string ReadUnquoted();
  void SkipSpaces();
  void SkipBlankLines();
  bool AtLineEnd() const;
  void SkipLineEnd();
  void EndField();

  std::string_view rest_;
  bool after_comma_ = false;
};

// Whether `text` can stand between the quotes of a field: it holds no quote, CR or LF.
// (No ANSI code page uses these bytes inside a multi-byte character.)
bool IsStorableField(std::string_view text);

// Appends the line of one entry; both fields must be storable.
void AppendEntryLine(std::string& file, std::string_view name, std::string_view number);

}  // namespace directory_format
