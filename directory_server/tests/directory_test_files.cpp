#include "directory_test_files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "unique_find.h"
#include "unique_handle.h"

namespace directory_test {
namespace {

bool TakesNewFiles(const std::wstring& folder) {
  const std::wstring probe = folder + L"probe";
  UniqueHandle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  if (!file) return false;
  file.Close();
  DeleteFileW(probe.c_str());
  return true;
}

std::string Narrow(const std::wstring& text) { return {text.begin(), text.end()}; }

bool WriteAll(HANDLE file, std::string_view bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && SetEndOfFile(file);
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
  lists.Entry_Count = static_cast<SHORT>(entries.size());
}

std::wstring NameOf(int slot) { return L"Name " + std::to_wstring(slot); }
std::wstring NumberOf(int slot) { return L"555-" + std::to_wstring(1000 + slot); }

std::string NumberedEntries(int count) {
  std::string bytes;
  for (int slot = 0; slot < count; ++slot)
    bytes += "\"" + Narrow(NameOf(slot)) + "\",\"" + Narrow(NumberOf(slot)) + "\"\r\n";
  return bytes;
}

std::wstring TemporaryFolder() {
  wchar_t folder[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, folder);
  return folder;
}

bool WriteBytes(const std::wstring& path, std::string_view bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  return file && WriteAll(file.get(), bytes);
}

bool RewriteBytes(const std::wstring& path, std::string_view bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  return file && WriteAll(file.get(), bytes);
}

std::optional<std::string> ReadBytes(const std::wstring& path) {
  UniqueHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  return bytes;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::wstring> FolderContents(const std::wstring& folder, const wchar_t* pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const UniqueFind search(FindFirstFileW((folder + pattern).c_str(), &found));
  if (!search) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search.get(), &found));
  std::sort(names.begin(), names.end());
  return names;
}

void RemoveTree(const std::wstring& folder) {
  for (const std::wstring& name : FolderContents(folder)) {
    const std::wstring path = folder + name;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveTree(path + L"\\");
    } else {
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
  }
  RemoveDirectoryW(folder.c_str());
}

std::wstring SealedFolder() {
  const char* variable = std::getenv("DIRECTORY_SEALED_FOLDER");
  if (!variable) return {};
  std::wstring folder(variable, variable + std::strlen(variable));
  std::replace(folder.begin(), folder.end(), L'/', L'\\');
  folder += L"\\";
  return TakesNewFiles(folder) ? std::wstring() : folder;
}

}  // namespace directory_test
