// Timed repetitions that two processes take in turns through two named events, so that helix and the
// baseline are measured under the same machine load, one repetition each, alternating, and each with its
// window on top of the other's.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Times `action` once.
template <typename Action>
double TimeOnce(Action&& action) {
  LARGE_INTEGER start, end;
  QueryPerformanceCounter(&start);
  action();
  QueryPerformanceCounter(&end);
  return Milliseconds(start, end);
}

// Owns one named auto-reset event.
class TurnEvent {
 public:
  explicit TurnEvent(const std::wstring& name) : event_(CreateEventW(nullptr, FALSE, FALSE, name.c_str())) {}
  ~TurnEvent() {
    if (event_) CloseHandle(event_);
  }
  TurnEvent(const TurnEvent&) = delete;
  TurnEvent& operator=(const TurnEvent&) = delete;
  bool Wait() const { return event_ && WaitForSingleObject(event_, 60000) == WAIT_OBJECT_0; }
  void Signal() const { SetEvent(event_); }

 private:
  HANDLE event_;
};

// Handles what is queued, paints among it, without waiting.
inline void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Puts `frame` on top of the other program's window and lets it repaint what that uncovers. Each glFlush
// copies the picture into the frame's X window, and the X server copies only the part no other window
// covers: a program measured under the other's window would skip most of that cost.
inline void BringToTop(HWND frame) {
  SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  PumpMessages();
}

// Runs `turn` `repetitions` times, each after the other process has signalled `mine` and with `frame` on
// top, and signals `theirs` after each. The process named first on the command lines gets `starts` and
// goes without waiting once. Returns false when the partner stopped answering.
template <typename Turn>
bool TakeTurns(const std::wstring& mine, const std::wstring& theirs, bool starts, int repetitions, HWND frame,
               Turn&& turn) {
  const TurnEvent my_turn(mine);
  const TurnEvent their_turn(theirs);
  for (int i = 0; i < repetitions; ++i) {
    if (!(starts && i == 0) && !my_turn.Wait()) return false;
    BringToTop(frame);
    turn();
    their_turn.Signal();
  }
  return true;
}

inline bool WriteLines(const std::wstring& path, const std::vector<std::string>& lines) {
  FILE* file = _wfopen(path.c_str(), L"w");
  if (!file) return false;
  for (const auto& line : lines) std::fprintf(file, "%s\n", line.c_str());
  return std::fclose(file) == 0;
}

// Writes one line per repetition, the columns separated by spaces.
inline bool WriteRows(const std::wstring& path, const std::vector<std::vector<double>>& rows) {
  std::vector<std::string> lines;
  char number[32];
  for (const auto& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      std::snprintf(number, sizeof number, i ? " %.4f" : "%.4f", row[i]);
      line += number;
    }
    lines.push_back(line);
  }
  return WriteLines(path, lines);
}

}  // namespace bench
