/*
 * Builds the data the directory tests arrange and compare: entries copied into and out of
 * DirectoryLists, the bytes expected in a saved file, and the path of a folder that refuses new
 * files. Wide texts go through code page 1252 before they become lines. NumberedEntries takes its
 * texts from NameOf and NumberOf, so a test can work out any line's content from its index.
 */
#include "directory_test_files.h"

#include <algorithm>

#include "environment.h"
#include "unique_handle.h"

namespace directory_test {
namespace {

std::string CodePage1252(std::wstring_view text) {
  // Code page 1252 gives at most one byte for a UTF-16 unit, so this buffer is ample; the returned
  // count then trims it. For empty text the call returns 0 and the result is empty too.
  std::string bytes(text.size() * 2, '\0');
  bytes.resize(
      static_cast<size_t>(WideCharToMultiByte(1252, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                              static_cast<int>(bytes.size()), nullptr, nullptr)));
  return bytes;
}

bool TakesNewFiles(const std::wstring& folder) {
  const std::wstring probe = folder + L"probe";
  UniqueHandle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  if (!file) return false;
  // The handle shares nothing, so the file can't be deleted until it is closed.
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

void Fill(DirectoryLists& lists, const Entries& entries) {
  for (size_t slot = 0; slot < entries.size(); ++slot) {
    lists.Entry_Name[slot] = Bstr(entries[slot].first);
    lists.Entry_Num[slot] = Bstr(entries[slot].second);
  }
  // Slots beyond the new count keep their old strings.
  lists.Entry_Count = static_cast<SHORT>(entries.size());
}

std::wstring NameOf(int slot) { return L"Name " + std::to_wstring(slot); }
std::wstring NumberOf(int slot) { return L"555-" + std::to_wstring(1000 + slot); }

std::string EntryLine(std::string_view name, std::string_view number) {
  return "\"" + std::string(name) + "\",\"" + std::string(number) + "\"\r\n";
}

std::string EntryLine(std::wstring_view name, std::wstring_view number) {
  return EntryLine(CodePage1252(name), CodePage1252(number));
}

std::string EntryLines(const Entries& entries) {
  std::string lines;
  for (const auto& [name, number] : entries) lines += EntryLine(name, number);
  return lines;
}

std::string NumberedEntries(int count) {
  std::string bytes;
  for (int slot = 0; slot < count; ++slot) bytes += EntryLine(NameOf(slot), NumberOf(slot));
  return bytes;
}

std::wstring SealedFolder() {
  std::wstring folder = test_support::Environment(L"DIRECTORY_SEALED_FOLDER");
  if (folder.empty()) return {};
  std::replace(folder.begin(), folder.end(), L'/', L'\\');
  // File names are appended directly, so the separator must be there before the probe.
  folder += L"\\";
  return TakesNewFiles(folder) ? std::wstring() : folder;
}

}  // namespace directory_test
