/*
 * Starts a program, waits for its windows or its end, and terminates it at the latest when its
 * owner is destroyed. The constructor stores the process handle and id that the other methods work
 * with; after a failed start the handle stays empty, which WaitForExit, WaitForWindow, ExitCode
 * and Stop allow for. Windows are looked up by process id, while the exit code and modules are
 * read through the handle.
 */
#include "child_process.h"

#include <psapi.h>

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "process_windows.h"

namespace test_support {

ChildProcess::ChildProcess(const std::wstring& command_line, const std::wstring& folder, int show_window,
                           const std::wstring& output) {
  // CreateProcessW may write into the command line it is given, so it gets a null-terminated copy
  // of its own.
  std::vector<wchar_t> writable(command_line.begin(), command_line.end());
  writable.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // -1 stands for no wish, because 0 is a real value here (SW_HIDE).
  if (show_window != -1) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show_window);
  }
  // The child's copy of the handle is its own; this one closes once the child has started.
  UniqueHandle output_file;
  if (!output.empty()) {
    // TRUE makes the file handle inheritable; the child receives it because CreateProcessW below
    // is also told to inherit handles.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    output_file = UniqueHandle(CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output_file) return;
    startup.dwFlags |= STARTF_USESTDHANDLES;
    // STARTF_USESTDHANDLES replaces all three standard handles together, so the input has to be
    // passed on as well.
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output_file.get();
    startup.hStdError = output_file.get();
  }
  PROCESS_INFORMATION info{};
  if (CreateProcessW(nullptr, writable.data(), nullptr, nullptr, output_file ? TRUE : FALSE, 0, nullptr,
                     folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    // Only the process is waited for: the thread's handle closes at the end of this block.
    const UniqueHandle thread(info.hThread);
    process_ = UniqueHandle(info.hProcess);
    id_ = info.dwProcessId;
  }
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
  // False both when the limit runs out and when the program never started.
  return process_ && WaitForSingleObject(process_.get(), static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
}

HWND ChildProcess::WaitForWindow(const std::wstring& title, const wchar_t* class_name,
                                 std::chrono::milliseconds limit) {
  HWND window = nullptr;
  bool ended = false;
  WaitUntil([&] {
    window = FindProcessWindow(id_, title, class_name);
    // The end counts only when this look found no window. A program that never started reads as
    // STILL_ACTIVE, so the test of process_ below is what stops the wait for it.
    ended = !window && ExitCode() != STILL_ACTIVE;
    return window || ended || !process_;
  }, limit);
  if (!process_) {
    Log("the program did not start, so it shows no window");
  } else if (ended) {
    char line[120];
    std::snprintf(line, sizeof line, "the program ended with exit code 0x%08lX before it showed a window",
                  static_cast<unsigned long>(ExitCode()));
    Log(line);
  }
  return window;
}

// Gives STILL_ACTIVE for a program that never started too, so callers that must tell the two apart
// also test process_.
DWORD ChildProcess::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (process_) GetExitCodeProcess(process_.get(), &code);
  return code;
}

// Read through the process's handle: a snapshot of a 32-bit process taken by a 64-bit one lists none of
// its modules under Wine.
std::vector<std::wstring> ChildProcess::ModulePaths(const wchar_t* name) const {
  HMODULE modules[512];
  DWORD size = 0;
  if (!EnumProcessModulesEx(process_.get(), modules, sizeof modules, &size, LIST_MODULES_ALL)) {
    ADD_FAILURE() << "the modules of process " << id_ << " cannot be listed";
    return {};
  }
  std::vector<std::wstring> paths;
  // The size is what the whole list needs in bytes, which can exceed the array: with 600 modules
  // and 8-byte handles it is 4800, and the second bound stops the loop at 512.
  for (DWORD index = 0; index < size / sizeof(HMODULE) && index < ARRAYSIZE(modules); ++index) {
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameExW(process_.get(), modules[index], path, MAX_PATH);
    const std::wstring file(path, length);
    // Compares the file name alone, ignoring case. Without a backslash find_last_of gives npos,
    // and npos + 1 is 0, so the whole text is compared.
    if (_wcsicmp(file.substr(file.find_last_of(L'\\') + 1).c_str(), name) == 0) paths.push_back(file);
  }
  return paths;
}

void ChildProcess::Stop() {
  if (process_ && ExitCode() == STILL_ACTIVE) {
    TerminateProcess(process_.get(), 1);
    // Termination is only requested by the call above, so this waits up to ten seconds for the
    // process to be gone.
    WaitForSingleObject(process_.get(), 10000);
  }
}

std::wstring ExecutableFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // Keeps the last separator, so a file name can be appended directly: C:\out\tests.exe gives
  // C:\out\.
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

}  // namespace test_support
