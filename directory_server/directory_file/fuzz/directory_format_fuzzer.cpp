// Any bytes, read as a directory file: the reader ends, its fields hold no line break, the entries it
// gives that the format can store come back the same after they are written and read again, a stray
// quote put anywhere into one line of that written file changes at most that line's entry, and that file
// cut short inside a quoted field ends in the middle of an entry after the entries of the lines before.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "directory_format.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

bool HoldsLineBreak(const std::string& field) { return field.find_first_of("\r\n") != std::string::npos; }

Entries ReadAll(std::string_view file, directory_format::ReadResult& last) {
  directory_format::EntryReader reader(file);
  Entries entries;
  std::string name;
  std::string number;
  while ((last = reader.Next(name, number)) == directory_format::ReadResult::kEntry) {
    if (HoldsLineBreak(name) || HoldsLineBreak(number)) std::abort();
    // Every entry takes at least one byte of the file.
    if (entries.size() >= file.size()) std::abort();
    entries.emplace_back(name, number);
  }
  return entries;
}

Entries Storable(const Entries& entries) {
  Entries storable;
  for (const auto& [name, number] : entries) {
    if (directory_format::IsStorableField(name) && directory_format::IsStorableField(number)) {
      storable.emplace_back(name, number);
    }
  }
  return storable;
}

// `seed` picks the line of `saved` (which holds `entries`) and the place in it.
void CheckStrayQuote(const Entries& entries, const std::string& saved, std::size_t seed) {
  const std::size_t line = seed % entries.size();
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < line; ++i) line_start = saved.find("\r\n", line_start) + 2;
  const std::size_t line_length = saved.find("\r\n", line_start) - line_start;
  std::string spoiled = saved;
  spoiled.insert(line_start + seed / entries.size() % (line_length + 1), 1, '"');

  directory_format::ReadResult last;
  Entries reread = ReadAll(spoiled, last);
  if (last != directory_format::ReadResult::kEnd || reread.size() != entries.size()) std::abort();
  reread[line] = entries[line];
  if (reread != entries) std::abort();
}

// `seed` picks the line of `saved` (which holds `entries`) and a place inside one of its two quoted
// fields, where the file is cut.
void CheckCutInsideAQuote(const Entries& entries, const std::string& saved, std::size_t seed) {
  const std::size_t line = seed % entries.size();
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < line; ++i) line_start = saved.find("\r\n", line_start) + 2;
  // "name","number": the name's text starts after one quote, the number's after four more characters.
  const auto& [name, number] = entries[line];
  std::size_t place = seed / entries.size() % (name.size() + number.size() + 2);
  const std::size_t kept = place <= name.size() ? 1 + place : name.size() + 4 + (place - name.size() - 1);

  directory_format::ReadResult last;
  const Entries reread = ReadAll(std::string_view(saved).substr(0, line_start + kept), last);
  if (last != directory_format::ReadResult::kEndsMidEntry) std::abort();
  if (reread != Entries(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(line))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  directory_format::ReadResult last;
  const Entries storable = Storable(ReadAll(file, last));

  std::string saved;
  for (const auto& [name, number] : storable) directory_format::AppendEntryLine(saved, name, number);
  const Entries reread = ReadAll(saved, last);
  if (last != directory_format::ReadResult::kEnd || reread != storable) std::abort();

  if (!storable.empty()) {
    const std::uint64_t seed = std::hash<std::string_view>{}(file);
    for (std::uint64_t round = 0; round < 4; ++round) {
      const auto mixed = static_cast<std::size_t>((seed + round) * 0x9E3779B97F4A7C15ull >> 16);
      CheckStrayQuote(storable, saved, mixed);
      CheckCutInsideAQuote(storable, saved, mixed);
    }
  }
  return 0;
}
