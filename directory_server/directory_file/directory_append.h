// An addition to the directory file through the seam of its file replacement, so that a test can make
// the write stop part way, as a full disk would.
#pragma once

#include <string>

#include "directory_file.h"
#include "file_replacement.h"

// AppendDirectoryEntry, replacing the file through `writer`.
HRESULT AppendDirectoryEntry(const std::wstring& path, BSTR name, BSTR number, DirectoryLists& lists,
                             DirectoryFileStamp* stamp, const FileWriter& writer);
