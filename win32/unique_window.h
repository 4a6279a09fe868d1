// UniqueWindow: the one owner of a window, destroyed exactly once. A window that the system destroys
// on its own (with its owner, say) is given up through Forget when its WM_NCDESTROY arrives.
#pragma once

#include <windows.h>

#include <utility>

class UniqueWindow {
 public:
  UniqueWindow() = default;
  explicit UniqueWindow(HWND window) : window_(window) {}
  ~UniqueWindow() { Destroy(); }
  UniqueWindow(const UniqueWindow&) = delete;
  UniqueWindow& operator=(const UniqueWindow&) = delete;
  UniqueWindow(UniqueWindow&& other) noexcept : window_(std::exchange(other.window_, nullptr)) {}
  UniqueWindow& operator=(UniqueWindow&& other) noexcept {
    if (this != &other) {
      Destroy();
      window_ = std::exchange(other.window_, nullptr);
    }
    return *this;
  }

  explicit operator bool() const { return window_ != nullptr; }
  HWND get() const { return window_; }

  // The window keeps its handle while it is being destroyed, so its own messages still see it.
  void Destroy() {
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
  }
  void Forget() { window_ = nullptr; }

 private:
  HWND window_ = nullptr;
};
