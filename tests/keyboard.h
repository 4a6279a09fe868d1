// Real keyboard input: keys go through the system's input queue to the foreground window's thread, as a
// person's typing does. For tests where the keys are the behaviour: typing, key-down, menus driven by
// keys, the keys of another process's dialogs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {

// Makes `window` the foreground and active window, with the pointer on it so that the X server agrees
// and the keyboard focus inside it; waits, bounded, until all of that holds, and returns whether it does.
bool FocusWindow(HWND window);

// Presses the keys in order and releases them in reverse: {VK_CONTROL, 'O'} is Ctrl+O.
void PressKeys(const std::vector<WORD>& keys);

// Types each character of `text` as a key press of its own.
void TypeText(const std::wstring& text);

// Focuses `window`, presses `keys` there and waits, bounded, for `effect`, their visible result (a
// dialog that opens, a menu, a caption). Keys with no effect by kInputArrival count as lost: the reason
// is logged and they are pressed once more. `what` names the action in the log.
bool PressKeysAndWait(HWND window, const std::vector<WORD>& keys, const std::function<bool()>& effect,
                      const std::string& what);

// Focuses `window` and replaces the text of its box `box` (a control that holds the keyboard focus
// there) with `text`, typed: End, Shift+Home, Backspace, then the characters. Waits until the box holds
// exactly `text`; a box that does not is cleared and typed into once more, with the reason logged.
bool ReplaceTypedText(HWND window, HWND box, const std::wstring& text);

// Whether `window` holds the keyboard focus of its thread (of any process).
bool HasFocus(HWND window);

// The text a box holds, asked for with WM_GETTEXT, so that it also works for another process's box.
std::wstring BoxText(HWND box);

}  // namespace test_support
