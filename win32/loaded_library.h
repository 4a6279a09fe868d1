// LoadedLibrary: the one owner of a reference to a loaded DLL, taken by LoadLibrary and given back by
// FreeLibrary exactly once.
#pragma once

#include <windows.h>

#include <utility>

class LoadedLibrary {
 public:
  LoadedLibrary() = default;
  explicit LoadedLibrary(const wchar_t* path) : module_(LoadLibraryW(path)) {}
  // Loads through LoadLibraryExW, with its search and load flags (LOAD_LIBRARY_SEARCH_...).
  LoadedLibrary(const wchar_t* path, DWORD flags) : module_(LoadLibraryExW(path, nullptr, flags)) {}
  ~LoadedLibrary() { Free(); }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;
  LoadedLibrary(LoadedLibrary&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}
  LoadedLibrary& operator=(LoadedLibrary&& other) noexcept {
    if (this != &other) {
      Free();
      module_ = std::exchange(other.module_, nullptr);
    }
    return *this;
  }

  explicit operator bool() const { return module_ != nullptr; }
  HMODULE get() const { return module_; }

  // The exported routine `name` as a function of type Function, or null.
  template <typename Function>
  Function* Export(const char* name) const {
    return module_ ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
  }

  void Free() {
    if (module_) FreeLibrary(std::exchange(module_, nullptr));
  }

 private:
  HMODULE module_ = nullptr;
};
