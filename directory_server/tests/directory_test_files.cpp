/*
 * Turns directory lists into plain name and number pairs and back, builds sample entries as file
 * text, and finds a folder that refuses new files. Sample names and numbers follow from the slot
 * number alone, so expected entries can be computed. The folder comes from the environment and
 * counts only if creating a file there fails.
 */
#include "directory_test_files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "unique_handle.h"
#include "utf8.h"

namespace directory_test {
namespace {

bool TakesNewFiles(const std::wstring& folder) {
  const std::wstring probe = folder + L"probe";
  UniqueHandle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  if (!file) return false;
  // Opened without sharing, so the deletion would fail while this handle is open.
  file.Close();
  DeleteFileW(probe.c_str());
  return true;
}

}  // namespace

Entries Held(const DirectoryLists& lists) {
  Entries entries;
  for (int slot = 0; slot < lists.Entry_Count; ++slot) {
    entries.emplace_back(lists.Entry_Name[slot].view(), lists.Entry_Num[slot].view());
  }
  return entries;
}

// Slots past the last entry keep their old strings; only Entry_Count marks them unused.
void Fill(DirectoryLists& lists, const Entries& entries) {
  for (size_t slot = 0; slot < entries.size(); ++slot) {
    lists.Entry_Name[slot] = Bstr(entries[slot].first);
    lists.Entry_Num[slot] = Bstr(entries[slot].second);
  }
  lists.Entry_Count = static_cast<SHORT>(entries.size());
}

std::wstring NameOf(int slot) { return L"Name " + std::to_wstring(slot); }
std::wstring NumberOf(int slot) { return L"555-" + std::to_wstring(1000 + slot); }

// A count of 1 gives "Name 0","555-1000" and a CRLF.
std::string NumberedEntries(int count) {
  std::string bytes;
  for (int slot = 0; slot < count; ++slot)
    bytes += "\"" + test_support::Utf8(NameOf(slot)) + "\",\"" + test_support::Utf8(NumberOf(slot)) + "\"\r\n";
  return bytes;
}

std::wstring SealedFolder() {
  const char* variable = std::getenv("DIRECTORY_SEALED_FOLDER");
  if (!variable) return {};
  // Widens byte by byte, which suits ASCII paths only.
  std::wstring folder(variable, variable + std::strlen(variable));
  std::replace(folder.begin(), folder.end(), L'/', L'\\');
  folder += L"\\";
  // Empty when the folder accepts files, just as when the variable is unset.
  return TakesNewFiles(folder) ? std::wstring() : folder;
}

}  // namespace directory_test
