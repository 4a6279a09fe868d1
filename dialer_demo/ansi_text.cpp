#include "ansi_text.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "exact_ansi_text.h"

std::vector<char> ToAnsi(std::wstring_view text) {
  const int length = static_cast<int>(text.size());
  const int bytes = length ? WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr) : 0;
  std::vector<char> ansi(static_cast<size_t>(bytes) + 1, '\0');
  if (bytes) WideCharToMultiByte(CP_ACP, 0, text.data(), length, ansi.data(), bytes, nullptr, nullptr);
  return ansi;
}

std::optional<std::vector<char>> ToAnsiExactly(std::wstring_view text) {
  std::string bytes;
  if (FAILED(ExactAnsiText(text, bytes))) return std::nullopt;
  std::vector<char> ansi(bytes.begin(), bytes.end());
  ansi.push_back('\0');
  return ansi;
}

Bstr FromAnsi(const std::vector<char>& ansi) {
  // The routine that wrote into the copy may have moved its end; the first null ends the text.
  const int bytes = static_cast<int>(strnlen(ansi.data(), ansi.size()));
  if (!bytes) return Bstr();
  const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), bytes, wide.data(), length);
  return Bstr(wide);
}
