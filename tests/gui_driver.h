// Drives windows from a test, each action followed by a bounded wait for its own effect.
//
// A modal loop on the test's own thread (GuiThread, DriveWhile): a script runs on a second thread and
// reaches the GUI thread through posted checkpoints (GuiThread::Run), which run once everything posted
// before them has been handled. Controls are driven through their own messages (PressButton, Scroll);
// real input (ClickAndWait, keyboard.h) is kept for tests of the input itself.
//
// Another process's windows (found with process_windows.h): PressButton with an effect posts BM_CLICK to
// the real button and waits for what the click shows; keyboard.h types and presses keys and waits for
// their effect. Real input that never arrives is retried once, and the retry is logged in the test's
// output.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

#include "wait.h"

namespace test_support {

// A message-only window on the thread that creates it, with hooks that record what the thread's windows
// take from the queue and the clicks that its buttons report.
class GuiThread {
 public:
  GuiThread();
  ~GuiThread();
  GuiThread(const GuiThread&) = delete;
  GuiThread& operator=(const GuiThread&) = delete;

  DWORD thread_id() const { return thread_id_; }

  // What the thread has done for one window so far: real left-button presses and releases taken from
  // the queue for it, and BN_CLICKED notifications it (a button) sent to its parent.
  struct Record {
    int presses = 0;
    int releases = 0;
    int clicks = 0;
  };
  Record RecordOf(HWND window) const;

  // From another thread: runs `work` on the GUI thread once every message posted there before the call,
  // and whatever those messages posted in turn (the characters of a key, say), has been handled.
  // Returns false when that did not happen within `limit`.
  bool Run(const std::function<void()>& work, std::chrono::milliseconds limit = kDefaultWait);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK RecordTaken(int code, WPARAM removal, LPARAM message);
  static LRESULT CALLBACK RecordSent(int code, WPARAM same_thread, LPARAM message);
  HWND window_ = nullptr;
  HHOOK taken_hook_ = nullptr;
  HHOOK sent_hook_ = nullptr;
  DWORD thread_id_ = 0;
};

// Thrown by a step of a script once its test has failed, to end the script there: every later step would
// only fail in its turn, each after waiting out its limit. DriveWhile catches it and runs the rescue.
struct ScriptStopped {};
// Ends the running script (see ScriptStopped) when the current test has failed.
void StopScriptOnFailure();

// Runs `script` on a second thread while `blocking_call` (a modal showing) runs on this one. When the
// script ends, `rescue` runs on the GUI thread, as often as it takes for `blocking_call` to return, so
// that a failed script cannot leave the loop running: it closes what the script left open (a message
// box, the showing itself).
void DriveWhile(GuiThread& gui, const std::function<void()>& blocking_call,
                const std::function<void()>& script, const std::function<void()>& rescue);

// --- Controls through their own messages ---

// Presses `button` of the GUI thread as the program sees a click: BM_CLICK posted to the real button.
// Returns once the button's BN_CLICKED has been handled, or has started a modal loop (a message box)
// that now serves the thread's queue. False, with the reason logged, when the button sent no BN_CLICKED
// (it is disabled or hidden, say).
bool PressButton(GuiThread& gui, HWND button);

// Presses a button of another thread or process with BM_CLICK, then waits, bounded, for `effect`: what
// the click shows (a window that opens or closes, a caption, a text).
bool PressButton(HWND button, const std::function<bool()>& effect, std::chrono::milliseconds limit = kDefaultWait);

// The user's scroll of a vertical scroll bar control as its parent sees it: WM_VSCROLL with `request`
// (SB_LINEUP...) and then SB_ENDSCROLL, posted to the parent; returns once both have been handled or a
// message box the first opened serves the queue.
bool Scroll(GuiThread& gui, HWND bar, WORD request);

// A key posted to a window as a key-down and key-up, as the keyboard driver would queue it.
void PostKey(HWND window, WORD key_code, bool system_key = false);

// --- Real mouse input, where the input is what a test proves ---

void MoveMouseTo(POINT screen);
void PressMouse();
void ReleaseMouse();
// Moves the pointer and waits until it stays there once the GUI thread has handled what it had queued.
bool MoveMouseAndSettle(GuiThread& gui, POINT screen);
// A real click at `screen` that `target` should take. Waits, bounded, until `target` has taken the press
// and the release (or the press opened a message box), the GUI thread has handled what followed, and
// `effect`, when given, holds. A click that never reached `target` is retried once, with the reason
// logged; a click that arrived and showed no effect fails at once.
bool ClickAndWait(GuiThread& gui, HWND target, POINT screen, const std::function<bool()>& effect = {});
// The halves of a click, for drags: a real press at `screen` that `target` should take (retried once,
// logged, when it never arrives), and a real release that the window holding the button takes, followed
// by a bounded wait for `effect` when given.
bool PressMouseAndWait(GuiThread& gui, HWND target, POINT screen);
bool ReleaseMouseAndWait(GuiThread& gui, HWND target, const std::function<bool()>& effect = {});
// Moves the pointer, with the button held, to `screen` and waits, bounded, for `effect` (the thumb
// tracked to its new place, say). A move that shows nothing by kInputArrival counts as lost: `what` and
// the reason are logged and the pointer is moved there once more, by way of the next pixel.
bool DragMouseAndWait(POINT screen, const std::function<bool()>& effect, const std::string& what);
// The centre of a window's rectangle on the screen, moved by `dy` pixels.
POINT CentreOf(HWND window, int dy = 0);

// Places to click on a vertical scroll bar control, on the screen. The thumb's place follows from the
// bar's range and position as the bar draws it: arrows at both ends, a thumb of the standard height.
enum class ScrollSpot { kTopArrow, kBottomArrow, kAboveThumb, kBelowThumb, kThumb };
POINT SpotOn(HWND bar, ScrollSpot spot);

// --- Message boxes and texts ---

// The visible message box of `thread_id` that `owner` owns (any owner when null), or null.
HWND FindMessageBox(DWORD thread_id, HWND owner);
HWND WaitForMessageBox(DWORD thread_id, HWND owner, std::chrono::milliseconds limit = kDefaultWait);
std::wstring WindowText(HWND window);
// The text of the message box's message (its static text that is not empty).
std::wstring MessageBoxText(HWND box);
// Answers the box by pressing its button with identifier IDOK, IDCANCEL...
void AnswerMessageBox(HWND box, int button_id);

}  // namespace test_support
