// Reading the directory file whole and into the lists: what a load and an addition both do.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "directory_file.h"

// The bytes of the file on disk at `path`, and, when `stamp` is given, its stamp as it was while the bytes
// were read: nothing can write the file meanwhile, since it is open without sharing writes or deletion.
HRESULT ReadDirectoryFile(const std::wstring& path, std::string& bytes, DirectoryFileStamp* stamp);

// Sets Entry_Count to 0 and fills the lists with the entries of `file`, and says in which code page the
// file holds its text (CP_UTF8 after the UTF-8 mark, CP_ACP otherwise). Reads at most one entry beyond
// the slots, to learn that the file holds more. After a failure, Entry_Count counts the entries read whole.
HRESULT ReadEntries(std::string_view file, DirectoryLists& lists, UINT& code_page);

// Moves slots 0 through Entry_Count - 1 of `from`, the count and the flag into `to`; the later slots of
// `to` stay as they were. Throws nothing.
void TakeEntries(DirectoryLists& from, DirectoryLists& to);
