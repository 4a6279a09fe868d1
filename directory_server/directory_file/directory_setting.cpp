#include <algorithm>
#include <new>

#include "directory_file.h"

namespace {

// The path goes to the file system as it is written: a value of the expandable kind is taken as text
// too, with any %NAME% left as it stands.
constexpr DWORD kTextAsWritten = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;

// The setting's string as stored, NULs and all, or the reason it cannot be had.
HRESULT ReadSetting(std::wstring& stored) {
  std::wstring value(MAX_PATH, L'\0');
  for (;;) {
    DWORD size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kDirectorySettingKey, kDirectorySettingValue,
                                        kTextAsWritten, nullptr, value.data(), &size);
    if (status == ERROR_MORE_DATA) {
      value.resize(size / sizeof(wchar_t));
      continue;
    }
    if (status == ERROR_UNSUPPORTED_TYPE) return E_DIRECTORY_SETTING_NOT_TEXT;
    if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
    value.resize(size / sizeof(wchar_t));
    stored = std::move(value);
    return S_OK;
  }
}

HRESULT PathFromSetting(std::wstring& path) {
  std::wstring stored;
  const HRESULT read = ReadSetting(stored);
  // Only a setting that is not there at all means the default.
  if (read == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
    path = kDefaultDirectoryPath;
    return S_OK;
  }
  if (FAILED(read)) return read;
  // Every call that takes the path stops at a NUL, so the string does too.
  stored.resize(std::min(stored.find(L'\0'), stored.size()));
  if (stored.empty()) return E_DIRECTORY_SETTING_EMPTY;
  path = std::move(stored);
  return S_OK;
}

}  // namespace

HRESULT Directory_Path(std::wstring& path) {
  try {
    return PathFromSetting(path);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
