// ComApartment: the calling thread's membership of a COM apartment, left exactly once when the
// owner goes, and only if joining it succeeded.
#pragma once

#include <windows.h>
#include <objbase.h>

class ComApartment {
 public:
  explicit ComApartment(DWORD model = COINIT_APARTMENTTHREADED) : result_(CoInitializeEx(nullptr, model)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  // S_OK, S_FALSE when the thread was already in this apartment, or the failure.
  HRESULT result() const { return result_; }

 private:
  HRESULT result_;
};
