/*
 * Drives the dialog and reads it from outside the thread that owns it. A lookup by title yields a
 * DialogWindow, whose constructor gathers the control handles once; they are not looked up again
 * later. Requests are either sent with a time limit, so they have been handled on return, or
 * posted and followed by a wait for a visible effect. Box texts are fetched by message too, so a
 * dialog that hangs makes a call fail instead of blocking the test.
 */
#include "telephone_book_window.h"

#include <cstdlib>
#include <ostream>
#include <utility>
#include <vector>

#include "gui_driver.h"
#include "keyboard.h"
#include "process_windows.h"
#include "utf8.h"

namespace roster_test {
namespace {

constexpr wchar_t kDialogTitle[] = L"Telephone Book";
// How long a message sent to the dialog may take to be handled.
constexpr UINT kSendLimit = static_cast<UINT>(test_support::kDefaultWait.count());

// If the call fails the buffer stays empty, and an empty name matches none of the control kinds.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

// Returning TRUE moves the enumeration on and FALSE ends it at the first match. Only the title is
// compared, which is why a hidden window counts.
BOOL CALLBACK NoteDialogWindow(HWND window, LPARAM found) {
  if (test_support::WindowText(window) != kDialogTitle) return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const DialogView& view) {
  return out << "{name \"" << test_support::Utf8(view.name) << "\", number \"" << test_support::Utf8(view.number)
             << "\", add " << view.add_enabled << ", value " << view.value << ", max " << view.max << "}";
}

bool DialogWindowOnThread(DWORD thread_id) {
  bool found = false;
  // The result is ignored because it is also FALSE when the callback stops the search on a match;
  // `found` alone tells.
  EnumThreadWindows(thread_id, NoteDialogWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

DialogWindow::DialogWindow(HWND window) : window_(window) {
  // The controls in their creation order: each label before its box, the three buttons, the bar.
  std::vector<HWND> boxes;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring kind = ClassOf(child);
    // Window class names do not depend on case, so EDIT and Edit have to count as the same kind.
    if (_wcsicmp(kind.c_str(), L"Edit") == 0) boxes.push_back(child);
    if (_wcsicmp(kind.c_str(), L"ScrollBar") == 0) scroll_bar_ = child;
    if (_wcsicmp(kind.c_str(), L"Button") == 0) {
      const std::wstring caption = test_support::WindowText(child);
      if (caption == L"Accept") accept_ = child;
      if (caption == L"Add") add_ = child;
      if (caption == L"Cancel") cancel_ = child;
    }
  }
  // With any other number of boxes it is unclear which is which, so both handles stay null.
  if (boxes.size() == 2) {
    name_ = boxes[0];
    number_ = boxes[1];
  }
}

DialogWindow DialogWindow::Find(DWORD process_id) {
  HWND window = test_support::FindProcessWindow(process_id ? process_id : GetCurrentProcessId(), kDialogTitle);
  return window ? DialogWindow(window) : DialogWindow();
}

DialogWindow DialogWindow::Await(DWORD process_id, std::chrono::milliseconds limit) {
  DialogWindow found;
  // Each try overwrites `found`, so it ends as the window of the successful try, or as an empty
  // one when time runs out.
  test_support::WaitUntil([&] { return static_cast<bool>(found = Find(process_id)); }, limit);
  return found;
}

// The bar is read first and then each box by itself, so values can mix two entries if the dialog
// is moving meanwhile. Compare views once it has settled.
DialogView DialogWindow::Now() const {
  SCROLLINFO bar{};
  bar.cbSize = sizeof bar;
  bar.fMask = SIF_RANGE | SIF_POS;
  GetScrollInfo(scroll_bar_, SB_CTL, &bar);
  return {TextOf(name_), TextOf(number_), IsWindowEnabled(add_) != FALSE, bar.nPos, bar.nMax};
}

bool DialogWindow::Press(HWND button) {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, kSendLimit, &answer) != 0;
}

// A post that fails is not reported apart: the wait simply runs out. A window already hidden or
// destroyed satisfies it at once.
bool DialogWindow::PostAndWaitHidden(HWND button) const {
  PostMessageW(button, BM_CLICK, 0, 0);
  return test_support::WaitUntil([&] { return !IsWindowVisible(window_); });
}

bool DialogWindow::TypeEntry(const std::wstring& name, const std::wstring& number) const {
  // The chain stops at the first step that fails. The wait for focus keeps the number from being
  // typed into the name box.
  return test_support::ReplaceTypedText(window_, name_, name) &&
         test_support::PressKeysAndWait(
             window_, {VK_TAB}, [&] { return test_support::HasFocus(number_); }, "Tab to the number") &&
         test_support::ReplaceTypedText(window_, number_, number);
}

bool DialogWindow::StartEntry(const std::wstring& name, const std::wstring& number) const {
  test_support::PostKey(name_, VK_END);
  // The key is only posted, so the texts must wait until the dialog has handled it and enabled
  // Add.
  if (!test_support::WaitUntil([&] { return IsWindowEnabled(add_) != FALSE; })) return false;
  for (const auto& [box, text] : {std::pair{name_, &name}, std::pair{number_, &number}}) {
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text->c_str()), SMTO_NORMAL, kSendLimit,
                             &ignored))
      return false;
  }
  // Reading back catches a box that took the message but holds a different text.
  return Name() == name && Number() == number;
}

// Call this while Add is enabled; if it is disabled already, the wait ends before the click is
// handled.
bool DialogWindow::AddAndWait() const {
  PostMessageW(add_, BM_CLICK, 0, 0);
  return test_support::WaitUntil([&] { return !IsWindowEnabled(add_); });
}

// The name must differ from the one on view, or the wait is over before the bar has moved.
bool DialogWindow::ScrollDownTo(const std::wstring& name) const {
  PostMessageW(window_, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(scroll_bar_));
  return test_support::WaitUntil([&] { return TextOf(name_) == name; });
}

// Step(-2) sends two SB_LINEUP requests and Step(0) sends none and returns true. The result tells
// that the messages were handled, not that the position changed.
bool DialogWindow::Step(int lines) const {
  const WPARAM request = MAKEWPARAM(lines < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  for (int step = 0; step < std::abs(lines); ++step) {
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(window_, WM_VSCROLL, request, reinterpret_cast<LPARAM>(scroll_bar_), SMTO_NORMAL,
                             kSendLimit, &ignored))
      return false;
  }
  return true;
}

std::wstring DialogWindow::TextOf(HWND box) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSendLimit, &length)) return L"<no answer>";
  // The length leaves out the terminating null, so a text of 5 characters needs room for 6.
  std::vector<wchar_t> text(length + 1);
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, kSendLimit,
                      &copied);
  // `copied` excludes the null, and stays 0 if the second message fails, which gives an empty
  // string.
  return std::wstring(text.data(), copied);
}

}  // namespace roster_test
