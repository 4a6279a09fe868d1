/*
 * Turns the recording library's file back into a count of loads and a list of calls.
 * ReadRingerRecord reads header lines, and Field takes the texts after them from the same stream
 * by length, so a text may itself contain line ends.
 */
#include "ringer_record.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace demo_test {
namespace {

// Reads `length` bytes and the line end after them.
std::optional<std::string> Field(std::istream& in, const std::string& length, bool& good) {
  if (length == "null") {
    std::string rest;
    // A null pointer is recorded as an empty line, which has to be consumed to reach the next
    // field.
    good = good && std::getline(in, rest) && rest.empty();
    return std::nullopt;
  }
  std::string bytes(std::stoul(length), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  good = good && in && in.get() == '\n';
  return bytes;
}

}  // namespace

RingerRecord ReadRingerRecord(const std::wstring& path) {
  // Binary mode leaves line ends untranslated, so the recorded byte lengths fit.
  std::ifstream file(path.c_str(), std::ios::binary);
  RingerRecord record;
  std::string line;
  while (std::getline(file, line)) {
    if (line == "loaded") {
      ++record.loads;
      continue;
    }
    std::istringstream header(line);
    std::string call, name_word, name_length, number_word, number_length;
    DialPhoneCall entry;
    if (!(header >> call >> entry.counter >> name_word >> name_length >> number_word >> number_length) ||
        call != "call" || name_word != "name" || number_word != "number") {
      record.well_formed = false;
      break;
    }
    // After "call 1 name 3 number 1" this reads "Ann" and its line end, then "1" and its line end.
    entry.name = Field(file, name_length, record.well_formed);
    entry.number = Field(file, number_length, record.well_formed);
    record.calls.push_back(entry);
  }
  return record;
}

std::string Printable(const std::optional<std::string>& bytes) {
  if (!bytes) return "(null)";
  std::ostringstream out;
  out << '"';
  for (unsigned char byte : *bytes) {
    if (byte >= 32 && byte < 127) {
      out << byte;
    } else {
      out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    }
  }
  out << '"';
  return out.str();
}

}  // namespace demo_test
