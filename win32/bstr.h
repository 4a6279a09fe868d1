// Bstr: the one owner of an automation string (BSTR); a null BSTR is the empty string.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <new>
#include <string_view>
#include <utility>

// The text of an automation string that someone else owns; a null BSTR is the empty string.
inline std::wstring_view ViewOf(BSTR text) { return {text ? text : L"", SysStringLen(text)}; }

class Bstr {
 public:
  Bstr() = default;
  // A copy of `text`. Throws std::bad_alloc when the allocator has no room, as the standard strings do:
  // an empty string in its place would read as a text that was never there.
  explicit Bstr(std::wstring_view text) : value_(Allocate(text)) {}
  ~Bstr() { SysFreeString(value_); }
  Bstr(const Bstr& other) : Bstr(other.view()) {}
  Bstr& operator=(const Bstr& other) {
    if (this != &other) Reset(Allocate(other.view()));
    return *this;
  }
  Bstr(Bstr&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  Bstr& operator=(Bstr&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.value_, nullptr));
    return *this;
  }

  BSTR get() const { return value_; }
  UINT length() const { return SysStringLen(value_); }
  std::wstring_view view() const { return ViewOf(value_); }

  // Takes ownership of `value`, freeing what was held before.
  void Reset(BSTR value = nullptr) {
    SysFreeString(value_);
    value_ = value;
  }
  // The place for an API to put a new string; whatever was held before is freed first.
  BSTR* Receive() {
    Reset();
    return &value_;
  }
  // The held string's place, for an in/out parameter: the callee may free the string and put another.
  BSTR* InOut() { return &value_; }
  // Hands the string to a caller who will free it.
  BSTR Release() { return std::exchange(value_, nullptr); }

 private:
  // Even an empty text has a string of its own: null only when the allocator fails.
  static BSTR Allocate(std::wstring_view text) {
    BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!copy) throw std::bad_alloc();
    return copy;
  }

  BSTR value_ = nullptr;
};
