#include "disk_file.h"

#include <cwctype>
#include <string_view>

#include "directory_file.h"
#include "last_error.h"

namespace {

constexpr std::wstring_view kExtendedPrefix = L"\\\\?\\";
constexpr std::wstring_view kExtendedUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kUncPrefix = L"\\\\";
// Room for the longest name the save makes beside the file (see file_replacement.cpp).
constexpr size_t kRoomForANameBeside = 64;

bool StartsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

HRESULT FullPathOf(const std::wstring& path, std::wstring& full) {
  full.assign(MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length >= full.size()) {
    full.assign(length, L'\0');
    length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  if (length == 0 || length >= full.size()) return LastError();
  full.resize(length);
  return S_OK;
}

// \\.\NUL, \\.\COM1, \\.\pipe\name: what the platform makes of a device name. \\.\C:\folder\file is a
// file on disk named through the device namespace.
bool IsDeviceName(std::wstring_view full) {
  if (!StartsWith(full, kDevicePrefix)) return false;
  const std::wstring_view rest = full.substr(kDevicePrefix.size());
  const bool file_on_a_drive = rest.size() > 3 && std::iswalpha(rest[0]) && rest[1] == L':' && rest[2] == L'\\';
  return !file_on_a_drive;
}

std::wstring ExtendedFormOf(const std::wstring& full) {
  if (StartsWith(full, kExtendedPrefix) || StartsWith(full, kDevicePrefix)) return full;
  if (StartsWith(full, kUncPrefix)) return std::wstring(kExtendedUncPrefix) + full.substr(kUncPrefix.size());
  return std::wstring(kExtendedPrefix) + full;
}

}  // namespace

HRESULT NameOnDisk(const std::wstring& path, std::wstring& name) {
  std::wstring full;
  // A path with no full form is handed on as it is, for the file system to give its reason.
  if (FAILED(FullPathOf(path, full))) {
    name = path;
    return S_OK;
  }
  if (IsDeviceName(full)) return E_DIRECTORY_NOT_A_FILE;
  name = full.size() + kRoomForANameBeside < MAX_PATH ? path : ExtendedFormOf(full);
  return S_OK;
}

bool IsExtendedName(const std::wstring& name) { return StartsWith(name, kExtendedPrefix); }

std::wstring WithoutExtendedPrefix(const std::wstring& full) {
  if (StartsWith(full, kExtendedUncPrefix)) return std::wstring(kUncPrefix) + full.substr(kExtendedUncPrefix.size());
  if (StartsWith(full, kExtendedPrefix)) return full.substr(kExtendedPrefix.size());
  return full;
}

std::wstring DirectoryFullPath(const std::wstring& path) {
  std::wstring full;
  return SUCCEEDED(FullPathOf(path, full)) ? full : path;
}

HRESULT RefuseUnlessOnDisk(HANDLE file) {
  return GetFileType(file) == FILE_TYPE_DISK ? S_OK : E_DIRECTORY_NOT_A_FILE;
}
