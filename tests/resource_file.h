// ResourceFile: a built program or library loaded as data, none of its code run, for the tests that read
// its resources byte for byte; the file may be of either architecture.
#pragma once

#include <windows.h>

#include <algorithm>
#include <map>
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

  // Every text of the string table in English (United States), by number.
  std::map<UINT, std::wstring> Texts() const {
    std::map<UINT, std::wstring> texts;
    if (!file_) return texts;
    std::vector<WORD> blocks;
    EnumResourceNamesW(module(), RT_STRING, CollectBlock, reinterpret_cast<LONG_PTR>(&blocks));
    for (WORD block : blocks) {
      // Block n holds texts 16 * (n - 1) to 16 * n - 1, each its length and its characters.
      const std::vector<BYTE> bytes = Data(RT_STRING, MAKEINTRESOURCEW(block));
      const auto* words = reinterpret_cast<const wchar_t*>(bytes.data());
      const size_t count = bytes.size() / sizeof(wchar_t);
      UINT id = 16u * (block - 1u);
      for (size_t at = 0; at < count; ++id) {
        const size_t length = std::min<size_t>(static_cast<WORD>(words[at]), count - at - 1);
        if (length > 0) texts[id] = std::wstring(words + at + 1, length);
        at += 1 + length;
      }
    }
    return texts;
  }

 private:
  static BOOL CALLBACK CollectBlock(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR blocks) {
    if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<WORD>*>(blocks)->push_back(LOWORD(name));
    return TRUE;
  }

  LoadedLibrary file_;
};

}  // namespace test_support
