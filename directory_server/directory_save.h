// The save of the directory file with the writer it puts the new bytes through, so that a test can make
// a write stop part way, as a full disk would.
#pragma once

#include <windows.h>

#include <string_view>

#include "directory_file.h"

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // Writes all of `bytes` at the file's current position.
  virtual HRESULT Write(HANDLE file, std::string_view bytes) const;
};

// Save_Directory, writing through `writer`.
HRESULT Save_Directory(const DirectoryLists& lists, int last, const FileWriter& writer);
