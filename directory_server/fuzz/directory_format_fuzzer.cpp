// Any bytes, read as a directory file: the reader ends, its fields hold no line break, and the entries it
// gives that the format can store come back the same after they are written and read again.
#include <cstdint>
#include <cstdlib>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  directory_format::ReadResult last;
  const Entries storable = Storable(ReadAll(file, last));

  std::string saved;
  for (const auto& [name, number] : storable) directory_format::AppendEntryLine(saved, name, number);
  const Entries reread = ReadAll(saved, last);
  if (last != directory_format::ReadResult::kEnd || reread != storable) std::abort();
  return 0;
}
