// The save of the directory file through the seam of its file replacement, so that a test can make a
// write stop part way, as a full disk would, or the last step fail as the platform may.
#pragma once

#include <string>

#include "directory_file.h"
#include "file_replacement.h"

// Save_Directory, writing through `writer`, to Directory_Path() or to `path`.
HRESULT Save_Directory(const DirectoryLists& lists, int last, const FileWriter& writer);
HRESULT Save_Directory(const DirectoryLists& lists, int last, const std::wstring& path, const FileWriter& writer);
