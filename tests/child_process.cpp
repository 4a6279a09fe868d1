/*
 * Starts a program and keeps only its process handle, through which it is waited for, asked for
 * its exit code and ended. When the start fails that handle stays empty: waiting then reports
 * false at once and stopping does nothing. The destructor goes through Stop, so a program still
 * running ends with its owner.
 */
#include "child_process.h"

#include <vector>

namespace test_support {

ChildProcess::ChildProcess(const std::wstring& command_line, const std::wstring& folder, int show_window) {
  // CreateProcessW may write into the command line it is given, so it gets a null-terminated copy.
  std::vector<wchar_t> writable(command_line.begin(), command_line.end());
  writable.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (show_window != -1) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show_window);
  }
  PROCESS_INFORMATION info{};
  if (CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    // Only the process is waited for: the thread's handle closes at the end of this block.
    const UniqueHandle thread(info.hThread);
    process_ = UniqueHandle(info.hProcess);
    id_ = info.dwProcessId;
  }
}

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
  return process_ && WaitForSingleObject(process_.get(), static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
}

DWORD ChildProcess::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (process_) GetExitCodeProcess(process_.get(), &code);
  return code;
}

void ChildProcess::Stop() {
  if (process_ && ExitCode() == STILL_ACTIVE) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 10000);
  }
}

std::wstring ExecutableFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // Cuts behind the last separator: "C:\t\a.exe" has it at index 4, so 5 characters stay.
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

}  // namespace test_support
