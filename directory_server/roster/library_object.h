// What every object of the library shares: one reference count over all of its interfaces, and its place
// among the library's objects from construction to destruction, which keeps the library loaded.
#pragma once

#include <windows.h>

#include "class_factory.h"

namespace roster {

// The base of an object that implements `Interfaces`; it is made with one reference, its maker's.
template <typename... Interfaces>
class LibraryObject : public Interfaces... {
 public:
  LibraryObject(const LibraryObject&) = delete;
  LibraryObject& operator=(const LibraryObject&) = delete;

  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  LibraryObject() { ObjectCreated(); }
  virtual ~LibraryObject() { ObjectDestroyed(); }

 private:
  LONG references_ = 1;
};

}  // namespace roster
