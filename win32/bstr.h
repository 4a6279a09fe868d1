// Bstr: the one owner of an automation string (BSTR); a null BSTR is the empty string.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string_view>
#include <utility>

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::wstring_view text)
      : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~Bstr() { SysFreeString(value_); }
  Bstr(const Bstr& other) : Bstr(other.view()) {}
  Bstr& operator=(const Bstr& other) {
    if (this != &other) Reset(SysAllocStringLen(other.value_, other.length()));
    return *this;
  }
  Bstr(Bstr&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  Bstr& operator=(Bstr&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.value_, nullptr));
    return *this;
  }

  BSTR get() const { return value_; }
  UINT length() const { return SysStringLen(value_); }
  std::wstring_view view() const { return {value_ ? value_ : L"", length()}; }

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
  BSTR value_ = nullptr;
};
