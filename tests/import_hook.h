// ImportHook: the running program's slot for one routine it imports, pointed at a stand-in for the
// owner's life, so that a test can count how often the program's own code calls the routine. The slot is
// found by name through the program's import table (pe_file.h).
#pragma once

#include <windows.h>

namespace test_support {

class ImportHook {
 public:
  // Points the slot of `library`'s (any case) routine `function` at `stand_in`.
  ImportHook(const char* library, const char* function, void* stand_in);
  // Puts the routine back.
  ~ImportHook();
  ImportHook(const ImportHook&) = delete;
  ImportHook& operator=(const ImportHook&) = delete;

  bool hooked() const { return slot_ != nullptr; }
  // The routine itself, for the stand-in to call on.
  void* original() const { return original_; }

 private:
  void** slot_ = nullptr;
  void* original_ = nullptr;
};

}  // namespace test_support
