// UniqueModule: the one owner of a loaded library, freed exactly once.
#pragma once

#include <windows.h>

#include <utility>

// Takes over a module handle that the caller has already loaded and passes it on by move only,
// leaving the source null.
class UniqueModule {
 public:
  UniqueModule() = default;
  explicit UniqueModule(HMODULE module) : module_(module) {}
  ~UniqueModule() { Free(); }
  UniqueModule(const UniqueModule&) = delete;
  UniqueModule& operator=(const UniqueModule&) = delete;
  UniqueModule(UniqueModule&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}
  UniqueModule& operator=(UniqueModule&& other) noexcept {
    if (this != &other) {
      Free();
      module_ = std::exchange(other.module_, nullptr);
    }
    return *this;
  }

  explicit operator bool() const { return module_ != nullptr; }
  HMODULE get() const { return module_; }

  // May be called early or repeatedly: the field is nulled as the handle goes to FreeLibrary, so
  // the destructor finds nothing left.
  void Free() {
    if (module_) FreeLibrary(std::exchange(module_, nullptr));
  }

 private:
  HMODULE module_ = nullptr;
};
