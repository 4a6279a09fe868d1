#include "registry_values.h"

namespace test_support {

RegistryKey OpenRegistryKey(HKEY root, const std::wstring& path, REGSAM access, REGSAM view) {
  RegistryKey key;
  if (RegOpenKeyExW(root, path.c_str(), 0, access | view, key.Receive()) != ERROR_SUCCESS) return RegistryKey();
  return key;
}

bool RegistryKeyExists(HKEY root, const std::wstring& path, REGSAM view) {
  return static_cast<bool>(OpenRegistryKey(root, path, KEY_READ, view));
}

std::optional<std::wstring> RegistryText(HKEY root, const std::wstring& path, const wchar_t* value, REGSAM view) {
  const RegistryKey key = OpenRegistryKey(root, path, KEY_QUERY_VALUE, view);
  wchar_t text[1024];
  DWORD size = sizeof text;
  if (!key || RegGetValueW(key.get(), nullptr, value, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(text);
}

std::optional<DWORD> RegistryNumber(HKEY root, const std::wstring& path, const wchar_t* value, REGSAM view) {
  const RegistryKey key = OpenRegistryKey(root, path, KEY_QUERY_VALUE, view);
  DWORD number = 0;
  DWORD size = sizeof number;
  if (!key || RegGetValueW(key.get(), nullptr, value, RRF_RT_REG_DWORD, nullptr, &number, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return number;
}

std::vector<std::wstring> SubkeyNames(HKEY root, const std::wstring& path, REGSAM view) {
  std::vector<std::wstring> names;
  const RegistryKey key = OpenRegistryKey(root, path, KEY_ENUMERATE_SUB_KEYS, view);
  if (!key) return names;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    if (RegEnumKeyExW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

}  // namespace test_support
