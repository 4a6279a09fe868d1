// ResourceFile: a built program or library loaded as data, none of its code run, for the tests that read
// its resources byte for byte; the file may be of either architecture.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "loaded_library.h"

namespace test_support {

// The language of every resource the builds write.
constexpr WORD kEnglishUnitedStates = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

class ResourceFile {
 public:
  explicit ResourceFile(const std::wstring& path) : file_(path.c_str(), LOAD_LIBRARY_AS_DATAFILE) {}

  explicit operator bool() const { return static_cast<bool>(file_); }
  HMODULE module() const { return file_.get(); }

  // The bytes of one resource in English (United States); empty when there is none.
  std::vector<BYTE> Data(LPCWSTR type, LPCWSTR name) const {
    // Without a module the search would read the test program's own resources.
    if (!file_) return {};
    HRSRC found = FindResourceExW(module(), type, name, kEnglishUnitedStates);
    if (!found) return {};
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module(), found)));
    return std::vector<BYTE>(bytes, bytes + SizeofResource(module(), found));
  }

 private:
  LoadedLibrary file_;
};

}  // namespace test_support
