#include <algorithm>

#include "directory_file.h"

std::wstring Directory_Path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD size = static_cast<DWORD>(path.size() * sizeof(wchar_t));
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kDirectorySettingKey, kDirectorySettingValue,
                                        RRF_RT_REG_SZ, nullptr, path.data(), &size);
    if (status == ERROR_MORE_DATA) {
      path.resize(size / sizeof(wchar_t));
      continue;
    }
    if (status != ERROR_SUCCESS) return kDefaultDirectoryPath;
    path.resize(size / sizeof(wchar_t));
    // Every call that takes the path stops at a NUL, so the string does too.
    path.resize(std::min(path.find(L'\0'), path.size()));
    return path;
  }
}
