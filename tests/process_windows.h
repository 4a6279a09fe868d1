// The top-level windows of another process, found by title and class (gui_driver.h reads their text).
#pragma once

#include <windows.h>

#include <string>

namespace test_support {

// A visible top-level window of process `process_id` with this exact title (and class, when given);
// null when there is none.
HWND FindProcessWindow(DWORD process_id, const std::wstring& title, const wchar_t* class_name = nullptr);

// Whether process `process_id` shows any visible top-level window other than `except`.
bool HasOtherVisibleWindow(DWORD process_id, HWND except);

}  // namespace test_support
