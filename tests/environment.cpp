/*
 * Asks for the size first, terminator included, then fetches the text and trims it to its real
 * length.
 */
#include "environment.h"

#include <windows.h>

namespace test_support {

std::wstring Environment(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return L"";
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  // A value that grew between the two calls gives an empty string.
  value.resize(length < size ? length : 0);
  return value;
}

}  // namespace test_support
