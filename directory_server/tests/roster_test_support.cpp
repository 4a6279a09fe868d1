#include "roster_test_support.h"

#include "child_process.h"
#include "loaded_library.h"

namespace roster_test {
namespace {

std::string Narrow(const std::wstring& text) { return {text.begin(), text.end()}; }

}  // namespace

std::wstring Text(const GUID& id) {
  wchar_t text[40] = L"";
  StringFromGUID2(id, text, 40);
  return text;
}

std::wstring RosterPath() {
  const std::wstring relative = test_support::ExecutableFolder() + L"..\\roster.dll";
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
  // A length of MAX_PATH or more means the buffer was too small.
  return length > 0 && length < MAX_PATH ? std::wstring(full, length) : relative;
}

std::wstring SystemProgram(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder, length) + L"\\" + name;
}

HRESULT CallExport(const char* name) {
  LoadedLibrary library(RosterPath().c_str());
  if (!library) return HRESULT_FROM_WIN32(GetLastError());
  auto* entry = library.Export<HRESULT STDAPICALLTYPE()>(name);
  if (!entry) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  return entry();
}

std::wstring NameOf(int slot) { return L"Name " + std::to_wstring(slot); }
std::wstring NumberOf(int slot) { return L"555-" + std::to_wstring(1000 + slot); }

std::string NumberedEntries(int count) {
  std::string bytes;
  for (int slot = 0; slot < count; ++slot)
    bytes += "\"" + Narrow(NameOf(slot)) + "\",\"" + Narrow(NumberOf(slot)) + "\"\r\n";
  return bytes;
}

}  // namespace roster_test
