#include "keyboard.h"

#include <cstdio>

#include "utf8.h"
#include "wait.h"

namespace test_support {
namespace {

INPUT KeyInput(WORD key, bool release) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
  // The navigation keys sit on the extended part of the keyboard; without the flag they read as the
  // number pad's.
  switch (key) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
      input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
      break;
    default:
      break;
  }
  return input;
}

// In a dialog the focus usually sits in a child control, so a descendant counts as well as the
// window itself; a null focus does not.
bool HoldsFocus(HWND window, HWND focus) { return focus && (focus == window || IsChild(window, focus)); }

GUITHREADINFO ThreadOf(HWND window) {
  GUITHREADINFO thread{};
  // GetGUIThreadInfo fails unless cbSize is set first.
  thread.cbSize = sizeof thread;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread);
  return thread;
}

bool HoldsKeyboard(HWND window) {
  const GUITHREADINFO thread = ThreadOf(window);
  // The foreground window is one for the whole desktop, while the active and focused windows
  // belong to a thread. They need not change at the same moment, so all three are checked.
  return GetForegroundWindow() == window && thread.hwndActive == window && HoldsFocus(window, thread.hwndFocus);
}

// Where the keyboard is: which window is in front, which is active in `window`'s thread and which has
// the focus there, and whether that thread is in a menu.
std::string KeyboardState(HWND window) {
  const GUITHREADINFO thread = ThreadOf(window);
  char line[160];
  std::snprintf(line, sizeof line, "window %p: foreground %p, active %p, focus %p, flags %#lx",
                static_cast<void*>(window), static_cast<void*>(GetForegroundWindow()),
                static_cast<void*>(thread.hwndActive), static_cast<void*>(thread.hwndFocus), thread.flags);
  return line;
}

}  // namespace

bool FocusWindow(HWND window) {
  const bool focused = WaitUntil([window] {
    RECT frame;
    GetWindowRect(window, &frame);
    SetCursorPos((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
    SetForegroundWindow(window);
    if (!HoldsKeyboard(window)) return false;
    // A focus change still queued for the window's thread (a dialog that has just closed hands the
    // activation back) is handled before it answers; the focus must still be there afterwards.
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored) && HoldsKeyboard(window);
  });
  if (!focused) {
    wchar_t title[256] = L"";
    GetWindowTextW(window, title, 256);
    Log("the window \"" + Utf8(title) + "\" did not take the keyboard focus");
  }
  return focused;
}

void PressKeys(const std::vector<WORD>& keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) inputs.push_back(KeyInput(key, false));
  // Releases run backwards: {VK_CONTROL, 'O'} queues Ctrl down, O down, O up, Ctrl up, so the
  // modifier is held for the whole press of O.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) inputs.push_back(KeyInput(*key, true));
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void TypeText(const std::wstring& text) {
  for (wchar_t character : text) {
    INPUT inputs[2]{};
    for (INPUT& input : inputs) {
      input.type = INPUT_KEYBOARD;
      // With KEYEVENTF_UNICODE the UTF-16 unit travels in wScan and wVk stays 0, so the keyboard
      // layout has no say in the character.
      input.ki.wScan = character;
      input.ki.dwFlags = KEYEVENTF_UNICODE;
    }
    inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
  }
}

bool PressKeysAndWait(HWND window, const std::vector<WORD>& keys, const std::function<bool()>& effect,
                      const std::string& what) {
  for (int attempt = 1; attempt <= 2; ++attempt) {
    if (!FocusWindow(window)) return false;
    // Taken before the keys, because a key that opens a dialog or a menu moves the focus; the log
    // can then show both states.
    const std::string before = KeyboardState(window);
    PressKeys(keys);
    if (WaitUntil(effect, attempt == 1 ? kInputArrival : kDefaultWait)) return true;
    Log("the keys for " + what + " showed no effect within " +
        std::to_string((attempt == 1 ? kInputArrival : kDefaultWait).count()) + " ms (before them " + before +
        "; now " + KeyboardState(window) + ")" + (attempt == 1 ? "; pressing them once more" : ""));
  }
  return false;
}

bool HasFocus(HWND window) { return ThreadOf(window).hwndFocus == window; }

std::wstring BoxText(HWND box) {
  wchar_t text[1024] = L"";
  DWORD_PTR length = 0;
  // The system carries the WM_GETTEXT buffer across processes. The result is the number of
  // characters copied, without the terminator.
  if (!SendMessageTimeoutW(box, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length))
    return L"";
  return {text, static_cast<size_t>(length)};
}

bool ReplaceTypedText(HWND window, HWND box, const std::wstring& text) {
  for (int attempt = 1; attempt <= 2; ++attempt) {
    if (!FocusWindow(window)) return false;
    PressKeys({VK_END});
    PressKeys({VK_SHIFT, VK_HOME});
    PressKeys({VK_BACK});
    const bool cleared = WaitUntil([&] { return BoxText(box).empty(); }, kInputArrival);
    if (cleared) {
      TypeText(text);
      if (WaitUntil([&] { return BoxText(box) == text; }, kInputArrival)) return true;
    }
    Log("typing \"" + Utf8(text) + "\": the box holds \"" + Utf8(BoxText(box)) + "\"" +
        (attempt == 1 ? "; clearing and typing once more" : ""));
  }
  return false;
}

}  // namespace test_support
