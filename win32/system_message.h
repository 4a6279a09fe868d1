// SystemMessage: the platform's own sentence for a failure code, without its line end; empty when the
// platform has none. WithSystemMessage: a text of the caller's followed by that sentence.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring SystemMessage(HRESULT failure) {
  wchar_t text[512] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      static_cast<DWORD>(failure), 0, text, ARRAYSIZE(text), nullptr);
  std::wstring message(text, length);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
    message.pop_back();
  }
  return message;
}

// `text`, then the platform's sentence for `failure` when it has one.
inline std::wstring WithSystemMessage(std::wstring text, HRESULT failure) {
  const std::wstring reason = SystemMessage(failure);
  return reason.empty() ? text : text + L" " + reason;
}
