// The Telephone Book as seen from another thread or process: its window and controls, found by their
// classes and captions, what they show, and its buttons and bar driven through their own messages.
#pragma once

#include <windows.h>

#include <chrono>
#include <iosfwd>
#include <string>

#include "wait.h"

namespace roster_test {

struct DialogView {
  std::wstring name;
  std::wstring number;
  bool add_enabled = false;
  int value = 0;
  int max = 0;
  bool operator==(const DialogView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const DialogView& view);

// Whether a window of the Telephone Book, shown or hidden, belongs to the thread.
bool DialogWindowOnThread(DWORD thread_id);

class DialogWindow {
 public:
  DialogWindow() = default;
  // Waits, bounded, for a visible Telephone Book of `process_id` (this process when 0).
  static DialogWindow Await(DWORD process_id = 0, std::chrono::milliseconds limit = test_support::kDefaultWait);
  // The visible Telephone Book of `process_id`, or none.
  static DialogWindow Find(DWORD process_id = 0);

  explicit operator bool() const { return window_ != nullptr; }
  HWND hwnd() const { return window_; }
  HWND name_box() const { return name_; }
  HWND number_box() const { return number_; }
  HWND accept() const { return accept_; }
  HWND add() const { return add_; }
  HWND cancel() const { return cancel_; }
  HWND scroll_bar() const { return scroll_bar_; }

  DialogView Now() const;
  std::wstring Name() const { return TextOf(name_); }
  std::wstring Number() const { return TextOf(number_); }
  bool Visible() const { return window_ && IsWindowVisible(window_); }

  // Sends BM_CLICK to one of the buttons and returns once its click has been handled, within a bound:
  // after Accept or Cancel the showing has ended. (The same dialog may be on view again at once, shown
  // by the caller's next GetEntry.)
  static bool Press(HWND button);
  // Posts BM_CLICK to Accept or Cancel, behind whatever the dialog's thread has queued before it, and
  // waits, bounded, until the dialog is hidden.
  bool AcceptAndWait() const { return PostAndWaitHidden(accept_); }
  bool CancelAndWait() const { return PostAndWaitHidden(cancel_); }
  // Types a new entry with the keyboard, as a person does: the name box's text replaced (the box that
  // holds the focus), Tab, the number box's text replaced; true when each step showed its effect.
  bool TypeEntry(const std::wstring& name, const std::wstring& number) const;
  // Starts entry mode through the name box's key-down (End, which types nothing) and puts the entry into
  // the boxes through their own messages; true once Add is enabled and the boxes hold it.
  bool StartEntry(const std::wstring& name, const std::wstring& number) const;
  // Posts BM_CLICK to Add and waits, bounded, until Add is disabled again: the typed entry is stored.
  bool AddAndWait() const;
  // Moves the scroll bar one entry down, as its arrow does, and waits until the boxes show `name`.
  bool ScrollDownTo(const std::wstring& name) const;
  // Moves the scroll bar `lines` entries down (up when negative) as its arrows do, each step handled
  // before the next is sent; true when every step was.
  bool Step(int lines) const;
  // The text of a box, asked of the box itself: for a window of another process the system's copy of
  // its text is not the box's.
  static std::wstring TextOf(HWND box);

 private:
  explicit DialogWindow(HWND window);
  bool PostAndWaitHidden(HWND button) const;

  HWND window_ = nullptr;
  HWND name_ = nullptr;
  HWND number_ = nullptr;
  HWND accept_ = nullptr;
  HWND add_ = nullptr;
  HWND cancel_ = nullptr;
  HWND scroll_bar_ = nullptr;
};

}  // namespace roster_test
