/*
 * Converts in two passes, the first only measuring; the length of -1 includes the terminator,
 * which is dropped at the end.
 */
#include "utf8.h"

#include <windows.h>

namespace test_support {

std::string Utf8(const std::wstring& text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), bytes, nullptr, nullptr);
  narrow.pop_back();
  return narrow;
}

}  // namespace test_support
