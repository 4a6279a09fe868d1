// RegistryKey: the one owner of an open registry key; the predefined roots are never closed.
#pragma once

#include <windows.h>

#include <utility>

class RegistryKey {
 public:
  RegistryKey() = default;
  explicit RegistryKey(HKEY key) : key_(key) {}
  ~RegistryKey() { Close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) {
      Close();
      key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
  }

  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }
  // The place for an API to put a newly opened key; whatever was held before is closed first.
  HKEY* Receive() {
    Close();
    return &key_;
  }

  void Close() {
    if (key_) RegCloseKey(std::exchange(key_, nullptr));
  }

 private:
  HKEY key_ = nullptr;
};
