// Small Windows-side tool of the benchmark.
//   bench_probe memory TITLE   prints the peak working set, in KiB, of the process that owns the top-level
//                              window whose caption is TITLE
//   bench_probe start TITLE COMMAND...
//                              starts COMMAND and prints, in milliseconds from the start, when its window
//                              TITLE is first visible and when the program is first idle (its first paint
//                              done: paint messages come before a message loop waits), then its peak
//                              working set in KiB; then stops it
//   bench_probe hold           waits until stopped, keeping Wine's desktop process alive between runs
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Owns a process handle.
class ProcessHandle {
 public:
  explicit ProcessHandle(DWORD id) : handle_(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id)) {}
  ~ProcessHandle() {
    if (handle_) CloseHandle(handle_);
  }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

bool PrintPeakWorkingSet(HANDLE process) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return false;
  std::printf("peak_working_set_kib=%lu\n", static_cast<unsigned long>(counters.PeakWorkingSetSize / 1024));
  return true;
}

double MillisecondsSince(LARGE_INTEGER start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Owns a started process and stops it when done.
class StartedProcess {
 public:
  explicit StartedProcess(std::wstring command_line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
      CloseHandle(info.hThread);
      process_ = info.hProcess;
    }
  }
  ~StartedProcess() {
    if (!process_) return;
    TerminateProcess(process_, 0);
    WaitForSingleObject(process_, 10000);
    CloseHandle(process_);
  }
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;
  HANDLE get() const { return process_; }

 private:
  HANDLE process_ = nullptr;
};

int TimeStart(const wchar_t* title, const std::wstring& command_line) {
  LARGE_INTEGER start;
  QueryPerformanceCounter(&start);
  const StartedProcess process(command_line);
  if (!process.get()) {
    std::fwprintf(stderr, L"bench_probe: cannot start %ls\n", command_line.c_str());
    return 1;
  }
  double window_ms = -1, idle_ms = -1;
  while ((window_ms < 0 || idle_ms < 0) && MillisecondsSince(start) < 30000) {
    if (window_ms < 0) {
      const HWND window = FindWindowW(nullptr, title);
      if (window && IsWindowVisible(window)) window_ms = MillisecondsSince(start);
    }
    if (idle_ms < 0 && WaitForInputIdle(process.get(), 0) == 0) idle_ms = MillisecondsSince(start);
    if (WaitForSingleObject(process.get(), 1) == WAIT_OBJECT_0) break;
  }
  if (window_ms < 0 || idle_ms < 0) {
    std::fwprintf(stderr, L"bench_probe: %ls showed no window or never became idle\n", command_line.c_str());
    return 1;
  }
  std::printf("window_ms=%.1f idle_ms=%.1f\n", window_ms, idle_ms);
  return PrintPeakWorkingSet(process.get()) ? 0 : 1;
}

int PrintPeakWorkingSet(const wchar_t* title) {
  const HWND window = FindWindowW(nullptr, title);
  DWORD id = 0;
  if (!window || !GetWindowThreadProcessId(window, &id)) {
    std::fwprintf(stderr, L"bench_probe: no window \"%ls\"\n", title);
    return 1;
  }
  const ProcessHandle process(id);
  if (!process.get() || !PrintPeakWorkingSet(process.get())) {
    std::fwprintf(stderr, L"bench_probe: no memory figures for process %lu\n", id);
    return 1;
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && !std::wcscmp(argv[1], L"memory")) return PrintPeakWorkingSet(argv[2]);
  if (argc >= 4 && !std::wcscmp(argv[1], L"start")) {
    std::wstring command_line;
    for (int i = 3; i < argc; ++i) command_line += (i > 3 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    return TimeStart(argv[2], command_line);
  }
  if (argc == 2 && !std::wcscmp(argv[1], L"hold")) {
    Sleep(INFINITE);
    return 0;
  }
  std::fwprintf(stderr, L"usage: bench_probe memory TITLE | start TITLE COMMAND... | hold\n");
  return 2;
}
