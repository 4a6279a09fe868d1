// Acts inside a window's modal showing: the first message the modal loop takes once the window is up
// paints the window and all of its controls at once, hands the window to a callback, then hides it.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

#include "unique_window.h"

class ShowingProbe {
 public:
  ShowingProbe() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kClass;
    RegisterClassW(&window_class);
    window_ = UniqueWindow(
        CreateWindowW(kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, window_class.hInstance, this));
  }
  ShowingProbe(const ShowingProbe&) = delete;
  ShowingProbe& operator=(const ShowingProbe&) = delete;

  struct Showing {
    std::function<void()> show_modal;  // shows the window and returns once it is hidden
    std::function<HWND()> window;      // the window shown, which may be made by show_modal
    std::function<void()> hide;
  };
  // Runs the showing; `painted` gets the window once it is on view and painted. Returns whether it did.
  bool During(const Showing& showing, std::function<void(HWND)> painted) {
    showing_ = &showing;
    painted_ = std::move(painted);
    reached_ = false;
    PostMessageW(window_.get(), kArrived, 0, 0);
    showing.show_modal();
    showing_ = nullptr;
    return reached_;
  }

 private:
  static constexpr wchar_t kClass[] = L"ShowingProbe";
  static constexpr UINT kArrived = WM_APP;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<ShowingProbe*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kArrived && self && self->showing_) {
      HWND shown = self->showing_->window();
      if (shown && IsWindowVisible(shown)) {
        RedrawWindow(shown, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        self->painted_(shown);
        self->reached_ = true;
      }
      self->showing_->hide();
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  UniqueWindow window_;
  const Showing* showing_ = nullptr;
  std::function<void(HWND)> painted_;
  bool reached_ = false;
};
