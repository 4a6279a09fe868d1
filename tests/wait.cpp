/*
 * Polls a condition while serving the calling thread's message queue, so that its windows keep
 * working during the wait.
 */
#include "wait.h"

#include <windows.h>

#include <cstdio>

namespace test_support {

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    PumpMessages();
    // Checked before the deadline, so even a limit of 0 tests the condition once.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Wakes early for new messages, and after 10 ms regardless, since a condition can change
    // without any message arriving here.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void Log(const std::string& line) {
  std::printf("[ harness  ] %s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace test_support
