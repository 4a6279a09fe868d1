#include "library_withheld.h"

#include <windows.h>

namespace test_support {

LibraryWithheldFrom::LibraryWithheldFrom(const std::wstring& program, const wchar_t* library)
    : program_key_(L"Software\\Wine\\AppDefaults\\" + program) {
  // An empty value turns both the builtin and the native library off.
  const std::wstring overrides = program_key_ + L"\\DllOverrides";
  created_ = RegSetKeyValueW(HKEY_CURRENT_USER, overrides.c_str(), library, REG_SZ, L"", sizeof(wchar_t)) ==
             ERROR_SUCCESS;
}

LibraryWithheldFrom::~LibraryWithheldFrom() { RegDeleteTreeW(HKEY_CURRENT_USER, program_key_.c_str()); }

}  // namespace test_support
