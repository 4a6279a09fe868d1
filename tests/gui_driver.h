// Drives a window that runs a modal loop on the test's own thread: a script runs on a second thread,
// sends real input and messages, and reaches the GUI thread through posted checkpoints.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

#include "wait.h"

namespace test_support {

// A message-only window on the thread that creates it.
class GuiThread {
 public:
  GuiThread();
  ~GuiThread();
  GuiThread(const GuiThread&) = delete;
  GuiThread& operator=(const GuiThread&) = delete;

  DWORD thread_id() const { return thread_id_; }
  // How many mouse-button releases the thread has taken from its queue, in any loop.
  int button_releases() const;

  // From another thread: runs `work` on the GUI thread once every message posted there before the call,
  // and whatever those messages posted in turn (the characters of a key, say), has been handled.
  // Returns false when that did not happen within `limit`.
  bool Run(const std::function<void()>& work, std::chrono::milliseconds limit = kDefaultWait);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK CountReleases(int code, WPARAM removal, LPARAM message);
  HWND window_ = nullptr;
  HHOOK hook_ = nullptr;
  DWORD thread_id_ = 0;
};

// Runs `script` on a second thread while `blocking_call` (a modal showing) runs on this one. When the
// script ends, `rescue` runs on the GUI thread so that a failed script cannot leave the loop running.
void DriveWhile(GuiThread& gui, const std::function<void()>& blocking_call,
                const std::function<void()>& script, const std::function<void()>& rescue);

// Real mouse input at a point on the screen.
void MoveMouseTo(POINT screen);
void PressMouse();
void ReleaseMouse();
void ClickAt(POINT screen);
// Moves the pointer and waits until it stays there once the GUI thread has handled what it had queued.
bool MoveMouseAndSettle(GuiThread& gui, POINT screen);
// Clicks, waits until the GUI thread has taken the release (or a message box has come up), then for
// what it handled after it.
bool ClickAndWait(GuiThread& gui, POINT screen);
// The centre of a window's rectangle on the screen, moved by `dy` pixels.
POINT CentreOf(HWND window, int dy = 0);

// Places to click on a vertical scroll bar control, on the screen. The thumb's place follows from the
// bar's range and position as the bar draws it: arrows at both ends, a thumb of the standard height.
enum class ScrollSpot { kTopArrow, kBottomArrow, kAboveThumb, kBelowThumb, kThumb };
POINT SpotOn(HWND bar, ScrollSpot spot);

// A key posted to a window as a key-down and key-up, as the keyboard driver would queue it.
void PostKey(HWND window, WORD key_code, bool system_key = false);

// The visible message box of `thread_id` that `owner` owns (any owner when null), or null.
HWND FindMessageBox(DWORD thread_id, HWND owner);
HWND WaitForMessageBox(DWORD thread_id, HWND owner, std::chrono::milliseconds limit = kDefaultWait);
std::wstring WindowText(HWND window);
// The text of the message box's message (its static text that is not empty).
std::wstring MessageBoxText(HWND box);
// Answers the box by clicking its button with identifier IDOK, IDCANCEL...
void AnswerMessageBox(HWND box, int button_id);

}  // namespace test_support
