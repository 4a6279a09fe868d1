// UniqueOwner: what every one-owner handle type shares. It holds one handle or none, moves and never
// copies, and lets go exactly once through the release its Traits name:
//   struct Traits { using Handle = ...; static Handle None(); static void Release(Handle); };
// Each owner type derives from it and adds only what is its own.
#pragma once

#include <utility>

// The traits of most handles: null means none, and one function of the platform lets go.
template <typename HandleType, auto release>
struct NullMeansNone {
  using Handle = HandleType;
  static Handle None() { return nullptr; }
  static void Release(Handle handle) { release(handle); }
};

template <typename Traits>
class UniqueOwner {
 public:
  using Handle = typename Traits::Handle;

  UniqueOwner() = default;
  explicit UniqueOwner(Handle handle) : handle_(handle) {}
  ~UniqueOwner() { Reset(); }
  UniqueOwner(const UniqueOwner&) = delete;
  UniqueOwner& operator=(const UniqueOwner&) = delete;
  UniqueOwner(UniqueOwner&& other) noexcept : handle_(other.Forget()) {}
  UniqueOwner& operator=(UniqueOwner&& other) noexcept {
    if (this != &other) Reset(other.Forget());
    return *this;
  }

  explicit operator bool() const { return handle_ != Traits::None(); }
  Handle get() const { return handle_; }

  // The place for an API to put a new handle; whatever was held before is let go first.
  Handle* Receive() {
    Reset();
    return &handle_;
  }
  // Lets go of the handle held, if any, and holds `handle` instead. The handle is still held while it is
  // let go: a window being destroyed, say, still finds itself through its owner.
  void Reset(Handle handle = Traits::None()) {
    if (handle_ != Traits::None()) Traits::Release(handle_);
    handle_ = handle;
  }
  // Gives the handle up without letting go of it: someone else releases it, or already has.
  Handle Forget() { return std::exchange(handle_, Traits::None()); }

 private:
  Handle handle_ = Traits::None();
};
