// Files and folders as tests find, make, read and remove them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The system's folder for temporary files, with a trailing backslash.
std::wstring TemporaryFilesFolder();
// The system folder, without a trailing backslash, and the path of one of its programs (regsvr32.exe).
std::wstring SystemFolder();
std::wstring SystemProgram(const wchar_t* name);

// Creates or truncates `path` and writes `bytes` into it.
bool WriteBytes(const std::wstring& path, std::string_view bytes);
// Rewrites an existing file without making a new one.
bool RewriteBytes(const std::wstring& path, std::string_view bytes);
std::optional<std::string> ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);
// Whether two paths are the same but for case, as the file system compares names.
bool SamePath(std::wstring_view left, std::wstring_view right);
// Names in `folder` (with a trailing backslash) matching `pattern`, sorted.
std::vector<std::wstring> FolderContents(const std::wstring& folder, const wchar_t* pattern = L"*");
// Deletes `folder` (with a trailing backslash) and everything in it, read-only files too.
void RemoveTree(const std::wstring& folder);

// A fresh, empty folder of the test's own in the temporary files' folder, its name unique to the process
// and the owner; removed with everything in it when the owner goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const wchar_t* name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's path with a trailing backslash.
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

}  // namespace test_support
