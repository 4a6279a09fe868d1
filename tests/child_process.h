// A program started by a test; it is always stopped when the owner goes away.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "unique_handle.h"
#include "wait.h"

namespace test_support {

class ChildProcess {
 public:
  // Starts `command_line` (program path first) in `folder`, or the test's own folder when empty; with
  // `show_window` other than -1, the program is asked to show its first window that way (SW_...). With an
  // `output` file, the program's standard output and error go into it, made afresh.
  explicit ChildProcess(const std::wstring& command_line, const std::wstring& folder = L"", int show_window = -1,
                        const std::wstring& output = L"");
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return static_cast<bool>(process_); }
  DWORD id() const { return id_; }
  HANDLE handle() const { return process_.get(); }

  // Waits, bounded, for the process to end by itself; returns whether it did.
  bool WaitForExit(std::chrono::milliseconds limit);
  // Waits, bounded, for a visible top-level window of the process with this exact title (and class, when
  // given) and returns it, or null. A program that cannot start (a missing library, an architecture the
  // machine does not run) shows none: when the process ends first, the wait gives up at once and says so.
  HWND WaitForWindow(const std::wstring& title, const wchar_t* class_name = nullptr,
                     std::chrono::milliseconds limit = kDefaultWait);
  // The exit code, or STILL_ACTIVE while it runs.
  DWORD ExitCode() const;
  // The files of the modules called `name` (roster.dll, say) that the process has loaded, of whichever
  // architecture; a listing that fails is a test failure.
  std::vector<std::wstring> ModulePaths(const wchar_t* name) const;
  // Ends the process at once if it still runs, and waits for it.
  void Stop();

 private:
  UniqueHandle process_;
  DWORD id_ = 0;
};

// The folder that holds the running test executable, with a trailing backslash.
std::wstring ExecutableFolder();

// `text` in double quotes, as a command line passes a path that may hold spaces.
std::wstring Quoted(const std::wstring& text);

}  // namespace test_support
