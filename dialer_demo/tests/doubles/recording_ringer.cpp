// A ringer.dll for tests: DialPhone places no call but appends its two arguments, byte for byte and
// with a call counter, to the file that RINGER_RECORD_FILE names; loading the library appends a
// "loaded" line. The record format is read by ringer_record.h.
#include <windows.h>

#include <string>

#include "unique_handle.h"

namespace {

LONG g_calls = 0;

void Append(const std::string& bytes) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"RINGER_RECORD_FILE", path, MAX_PATH);
  if (!length || length >= MAX_PATH) return;
  const UniqueHandle file(CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string LengthOf(LPCSTR text) { return text ? std::to_string(lstrlenA(text)) : "null"; }

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Append("loaded\n");
  return TRUE;
}

extern "C" SHORT WINAPI DialPhone(LPSTR name, LPSTR number) {
  const LONG call = InterlockedIncrement(&g_calls);
  Append("call " + std::to_string(call) + " name " + LengthOf(name) + " number " + LengthOf(number) + "\n" +
         (name ? name : "") + "\n" + (number ? number : "") + "\n");
  // Whatever DialPhone answers, the caller must carry on the same.
  return -2;
}
