// ComApartment: the calling thread's membership of a COM apartment, from CoInitializeEx to the one
// matching CoUninitialize.
#pragma once

#include <windows.h>
#include <objbase.h>

class ComApartment {
 public:
  // COINIT_APARTMENTTHREADED or COINIT_MULTITHREADED.
  explicit ComApartment(DWORD model) : joined_(CoInitializeEx(nullptr, model)) {}
  ~ComApartment() { Leave(); }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  // S_OK, S_FALSE (the thread was in this apartment already) or the failure; only a success is undone.
  HRESULT result() const { return joined_; }
  // Leaves ahead of the owner's end, where the moment of CoUninitialize matters.
  void Leave() {
    if (SUCCEEDED(joined_)) CoUninitialize();
    joined_ = E_FAIL;
  }

 private:
  HRESULT joined_;
};
