// Calls DialPhone of the ringer.dll at a given path once, as a program of its own, and exits with its
// result. Usage: ringer_caller PATH NAME NUMBER, where "(null)" stands for a null pointer.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "loaded_library.h"
#include "local_memory.h"

namespace {

std::vector<char> Ansi(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::vector<char> bytes(static_cast<size_t>(length));
  WideCharToMultiByte(CP_ACP, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace

int main() {
  int count = 0;
  const LocalMemory argument_block(CommandLineToArgvW(GetCommandLineW(), &count));
  const auto* arguments = static_cast<LPWSTR*>(argument_block.get());
  if (!arguments || count != 4) return 100;
  const LoadedLibrary ringer(arguments[1], LOAD_WITH_ALTERED_SEARCH_PATH);
  auto* const dial = ringer.Export<SHORT WINAPI(LPSTR, LPSTR)>("DialPhone");
  if (!dial) return 101;
  std::vector<char> name = Ansi(arguments[2]);
  std::vector<char> number = Ansi(arguments[3]);
  const auto text_or_null = [](std::vector<char>& text) {
    return std::string(text.data()) == "(null)" ? nullptr : text.data();
  };
  return dial(text_or_null(name), text_or_null(number));
}
