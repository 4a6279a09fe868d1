// The registry as tests read it: keys and values under a root, in either view that 64-bit Windows keeps.
// `view` is KEY_WOW64_32KEY or KEY_WOW64_64KEY, or 0 for the calling process's own.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "registry_key.h"

namespace test_support {

// The key opened with `access`; none when it cannot be opened.
RegistryKey OpenRegistryKey(HKEY root, const std::wstring& path, REGSAM access, REGSAM view = 0);
bool RegistryKeyExists(HKEY root, const std::wstring& path, REGSAM view = 0);
// The text or the number the key holds under `value` (null: its default value), or nothing.
std::optional<std::wstring> RegistryText(HKEY root, const std::wstring& path, const wchar_t* value = nullptr,
                                         REGSAM view = 0);
std::optional<DWORD> RegistryNumber(HKEY root, const std::wstring& path, const wchar_t* value, REGSAM view = 0);
// The names of the key's subkeys; empty when there is no such key.
std::vector<std::wstring> SubkeyNames(HKEY root, const std::wstring& path, REGSAM view = 0);

}  // namespace test_support
