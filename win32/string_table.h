// LoadText: a text that a program or library shows people, from its string table, the one list of them
// that a translation replaces; by default the string table of the calling code's own module, CodeModule.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

extern "C" IMAGE_DOS_HEADER __ImageBase;

// The program or library that the calling code is linked into; for the code of a static library, each
// program or library that links it.
inline HMODULE CodeModule() { return reinterpret_cast<HMODULE>(&__ImageBase); }

// Text `id` of `module`'s string table with each %1 to %9 in it replaced by that argument, so that a
// translation may put them in another order. What an argument holds is not read again: a path with a %
// in it stays as it is. Empty where the module has no text `id`.
inline std::wstring LoadText(HMODULE module, UINT id, std::initializer_list<std::wstring_view> arguments = {}) {
  const wchar_t* stored = nullptr;
  // With a zero buffer length the system hands out a pointer to the resource's own text.
  const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&stored), 0);
  if (length <= 0) return {};
  const std::wstring_view text(stored, static_cast<size_t>(length));
  std::wstring result;
  result.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    const wchar_t next = at + 1 < text.size() ? text[at + 1] : L'\0';
    const size_t argument = next >= L'1' && next <= L'9' ? static_cast<size_t>(next - L'1') : arguments.size();
    if (text[at] == L'%' && argument < arguments.size()) {
      result += arguments.begin()[argument];
      ++at;
    } else {
      result += text[at];
    }
  }
  return result;
}

// Text `id` of the string table of the program or library that the calling code is linked into.
inline std::wstring LoadText(UINT id, std::initializer_list<std::wstring_view> arguments = {}) {
  return LoadText(CodeModule(), id, arguments);
}
