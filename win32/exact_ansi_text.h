// ExactAnsiText: text in the system's ANSI code page with every character kept as itself, neither replaced
// by the code page's default character nor by a look-alike; refused where the code page cannot hold it.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "last_error.h"

// The bytes of `text`, or HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION) when a character has no exact
// match in the code page.
inline HRESULT ExactAnsiText(std::wstring_view text, std::string& bytes) {
  bytes.clear();
  if (text.empty()) return S_OK;
  const UINT code_page = GetACP();
  // UTF-8 represents everything and accepts neither the best-fit flag nor the default-character report.
  const bool utf8 = code_page == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* report_default = utf8 ? nullptr : &used_default;
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(code_page, flags, text.data(), length, nullptr, 0, nullptr, report_default);
  if (size == 0) return LastError();
  if (used_default) return HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION);
  bytes.resize(static_cast<size_t>(size));
  WideCharToMultiByte(code_page, flags, text.data(), length, bytes.data(), size, nullptr, nullptr);
  return S_OK;
}
