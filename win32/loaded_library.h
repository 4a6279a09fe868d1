// LoadedLibrary: the one owner of a reference to a loaded DLL, taken by LoadLibraryExW and given back by
// FreeLibrary exactly once.
#pragma once

#include <windows.h>

#include "unique_owner.h"

class LoadedLibrary : public UniqueOwner<NullMeansNone<HMODULE, FreeLibrary>> {
 public:
  LoadedLibrary() = default;
  // A bare name is looked for where the product looks: beside the program and in the system folder,
  // never in the current folder or along PATH, where anyone could put a library of that name.
  explicit LoadedLibrary(const wchar_t* path) : LoadedLibrary(path, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS) {}
  // Loads with these search and load flags (LOAD_LIBRARY_SEARCH_..., LOAD_LIBRARY_AS_...).
  LoadedLibrary(const wchar_t* path, DWORD flags) : UniqueOwner(LoadLibraryExW(path, nullptr, flags)) {}

  // The exported routine `name` as a function of type Function, or null.
  template <typename Function>
  Function* Export(const char* name) const {
    return *this ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(get(), name))) : nullptr;
  }

  void Free() { Reset(); }
};
