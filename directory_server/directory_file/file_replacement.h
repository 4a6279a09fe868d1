// Replacing the whole contents of a file so that a failure at any step leaves the old contents in place:
// the new bytes go to a file beside it, flushed, which then takes the old file's place in one step.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The two steps that the platform may fail part way, so that a test can make a write stop as a full disk
// would, or the last step fail as ReplaceFileW may.
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Writes all of `bytes` at the file's current position.
  virtual HRESULT Write(HANDLE file, std::string_view bytes) const;
  // Puts `replacement` in the place of `replaced`, carrying the old file's attributes over (ReplaceFileW).
  virtual HRESULT Replace(const std::wstring& replaced, const std::wstring& replacement) const;
};

// Makes `bytes` the whole contents of the file on disk at `path`, creating it when it is missing.
HRESULT ReplaceFileContents(const std::wstring& path, std::string_view bytes, const FileWriter& writer);
