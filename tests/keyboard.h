// Real keyboard input for end-to-end tests: keys go through the system's input queue to the foreground
// window's thread, as a person's typing does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace test_support {

// Makes `window` the foreground and active window, with the pointer on it so that the X server agrees;
// waits, bounded, until it is, and returns whether it is.
bool FocusWindow(HWND window);

// Presses the keys in order and releases them in reverse: {VK_CONTROL, 'O'} is Ctrl+O.
void PressKeys(const std::vector<WORD>& keys);

// Types each character of `text` as a key press of its own.
void TypeText(const std::wstring& text);

}  // namespace test_support
