// Files and folders as tests make, read and remove them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Creates or truncates `path` and writes `bytes` into it.
bool WriteBytes(const std::wstring& path, std::string_view bytes);
// Rewrites an existing file without making a new one.
bool RewriteBytes(const std::wstring& path, std::string_view bytes);
std::optional<std::string> ReadBytes(const std::wstring& path);
bool Exists(const std::wstring& path);
// Names in `folder` (with a trailing backslash) matching `pattern`, sorted.
std::vector<std::wstring> FolderContents(const std::wstring& folder, const wchar_t* pattern = L"*");
// Deletes `folder` (with a trailing backslash) and everything in it, read-only files too.
void RemoveTree(const std::wstring& folder);

}  // namespace test_support
