// LibraryWithheldFrom: a system library taken away from one program through Wine's per-program DLL setting
// (HKCU\Software\Wine\AppDefaults\<program>\DllOverrides), as on a machine that lacks it; the program's
// setting goes with the owner.
#pragma once

#include <string>

namespace test_support {

class LibraryWithheldFrom {
 public:
  // Withholds `library`, named as the setting names it (tapi32, comdlg32), from every program whose file
  // is called `program` (demo.exe).
  LibraryWithheldFrom(const std::wstring& program, const wchar_t* library);
  ~LibraryWithheldFrom();
  LibraryWithheldFrom(const LibraryWithheldFrom&) = delete;
  LibraryWithheldFrom& operator=(const LibraryWithheldFrom&) = delete;

  // Whether the setting was written.
  bool created() const { return created_; }

 private:
  std::wstring program_key_;
  bool created_ = false;
};

}  // namespace test_support
