/*
 * Wraps the Win32 file calls that tests need. The two writers share WriteAll and differ in how
 * they open the file. FolderContents feeds RemoveTree, which ScratchFolder runs both before it
 * creates its folder and when it is destroyed. Paths are joined by plain concatenation, so the
 * folder passed to either must end in a backslash.
 */
#include "files.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

#include "unique_find.h"
#include "unique_handle.h"

namespace test_support {
namespace {

// SetEndOfFile cuts the file at the position the write reached: 3 bytes over an old 10 leave 3,
// not 3 new and 7 old.
bool WriteAll(HANDLE file, std::string_view bytes) {
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size() && SetEndOfFile(file);
}

std::atomic<int> g_scratch_folders = 0;

}  // namespace

std::wstring TemporaryFilesFolder() {
  wchar_t folder[MAX_PATH + 1] = L"";
  // The call returns the length without the terminator, or 0 when it fails, which gives an empty
  // string.
  return {folder, GetTempPathW(MAX_PATH + 1, folder)};
}

std::wstring SystemFolder() {
  wchar_t folder[MAX_PATH] = L"";
  return {folder, GetSystemDirectoryW(folder, MAX_PATH)};
}

std::wstring SystemProgram(const wchar_t* name) { return SystemFolder() + L"\\" + name; }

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
  // Null means the file could not be opened; an empty file gives an empty string.
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  return bytes;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool SamePath(std::wstring_view left, std::wstring_view right) {
  return CompareStringOrdinal(left.data(), static_cast<int>(left.size()), right.data(), static_cast<int>(right.size()),
                              TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> FolderContents(const std::wstring& folder, const wchar_t* pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const UniqueFind search(FindFirstFileW((folder + pattern).c_str(), &found));
  if (!search) return names;
  do {
    const std::wstring name = found.cFileName;
    // Both entries must go: RemoveTree would otherwise descend into the folder itself and its
    // parent.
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
      // DeleteFileW refuses a read-only file, so the attribute is cleared first.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
  }
  // Only an empty folder can be removed, hence the contents first.
  RemoveDirectoryW(folder.c_str());
}

ScratchFolder::ScratchFolder(const wchar_t* name)
    : path_(TemporaryFilesFolder() + name + L"_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
            std::to_wstring(++g_scratch_folders) + L"\\") {
  // Windows reuses process ids, so an earlier run may have left a folder of this very name.
  RemoveTree(path_);
  CreateDirectoryW(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

}  // namespace test_support
