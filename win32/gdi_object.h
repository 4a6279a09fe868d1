// GdiObject: the one owner of a GDI object (a font, a brush, a bitmap), deleted exactly once.
#pragma once

#include <windows.h>

#include <utility>

template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle object) : object_(object) {}
  ~GdiObject() { Reset(); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  GdiObject(GdiObject&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.object_, nullptr));
    return *this;
  }

  explicit operator bool() const { return object_ != nullptr; }
  Handle get() const { return object_; }

  void Reset(Handle object = nullptr) {
    if (object_) DeleteObject(object_);
    object_ = object;
  }

 private:
  Handle object_ = nullptr;
};
