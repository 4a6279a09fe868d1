/*
 * Walks the desktop's top-level windows and stops at the first visible one that belongs to the
 * given process and passes the caller's test. Both searches supply that test as a lambda and
 * differ only in what it accepts.
 */
#include "process_windows.h"

#include <functional>

#include "gui_driver.h"

namespace test_support {
namespace {

// Reaches the callback by address through the LPARAM of EnumWindows. That call returns only when
// the enumeration is over, so the struct and the function it points to outlive their use.
struct Search {
  DWORD process_id;
  const std::function<bool(HWND)>* visit;
  HWND found;
};

BOOL CALLBACK VisitWindow(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<Search*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // TRUE moves on to the next window. The caller's test comes last, so it is asked only about
  // visible windows of the right process.
  if (owner != search.process_id || !IsWindowVisible(window) || !(*search.visit)(window)) return TRUE;
  search.found = window;
  return FALSE;
}

// The first visible top-level window of the process for which `visit` returns true.
HWND FirstWindow(DWORD process_id, const std::function<bool(HWND)>& visit) {
  Search search{process_id, &visit, nullptr};
  EnumWindows(&VisitWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

HWND FindProcessWindow(DWORD process_id, const std::wstring& title, const wchar_t* class_name) {
  return FirstWindow(process_id, [&](HWND window) {
    if (WindowText(window) != title) return false;
    if (!class_name) return true;
    wchar_t found_class[256] = L"";
    GetClassNameW(window, found_class, 256);
    return std::wstring(found_class) == class_name;
  });
}

bool HasOtherVisibleWindow(DWORD process_id, HWND except) {
  return FirstWindow(process_id, [&](HWND window) {
           RECT area;
           GetWindowRect(window, &area);
           // The input method's 1 x 1 helper window is not something the program shows.
           return window != except && area.right - area.left > 1;
         }) != nullptr;
}

}  // namespace test_support
