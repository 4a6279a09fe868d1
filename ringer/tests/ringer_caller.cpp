// Calls DialPhone of the ringer.dll at a given path once, as a program of its own, and exits with its
// result. Usage: ringer_caller PATH NAME NUMBER, where "(null)" stands for a null pointer.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

using DialPhoneRoutine = SHORT(WINAPI*)(LPSTR, LPSTR);

std::vector<char> Ansi(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::vector<char> bytes(static_cast<size_t>(length));
  WideCharToMultiByte(CP_ACP, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count != 4) return 100;
  HMODULE ringer = LoadLibraryExW(arguments[1], nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const auto dial =
      ringer ? reinterpret_cast<DialPhoneRoutine>(reinterpret_cast<void*>(GetProcAddress(ringer, "DialPhone")))
             : nullptr;
  if (!dial) return 101;
  std::vector<char> name = Ansi(arguments[2]);
  std::vector<char> number = Ansi(arguments[3]);
  const auto text_or_null = [](std::vector<char>& text) {
    return std::string(text.data()) == "(null)" ? nullptr : text.data();
  };
  const SHORT result = dial(text_or_null(name), text_or_null(number));
  LocalFree(arguments);
  return result;
}
