// Files and folders as the directory file's tests arrange and inspect them.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "directory_file.h"
#include "files.h"

namespace directory_test {

using Entries = std::vector<std::pair<std::wstring, std::wstring>>;

// Slots 0 through Entry_Count - 1.
Entries Held(const DirectoryLists& lists);
// Puts `entries` into slots 0 onwards and sets Entry_Count.
void Fill(DirectoryLists& lists, const Entries& entries);

// The line of a directory file that holds one entry, "name","number" and a line end, as the library saves
// it: with the bytes given, or with wide texts in code page 1252, which the cases outside ASCII are written
// for. And the lines of `entries` in their order.
std::string EntryLine(std::string_view name, std::string_view number);
std::string EntryLine(std::wstring_view name, std::wstring_view number);
std::string EntryLines(const Entries& entries);

// A directory file of `count` lines "Name i","555-(1000 + i)", and the name and number of line i.
std::string NumberedEntries(int count);
std::wstring NameOf(int slot);
std::wstring NumberOf(int slot);

// Every suite's file helpers, by the names these tests use.
using test_support::Exists;
using test_support::FolderContents;
using test_support::ReadBytes;
using test_support::RemoveTree;
using test_support::RewriteBytes;
using test_support::TemporaryFilesFolder;
using test_support::WriteBytes;

// A folder that takes no new files and holds a file phone.dat that may be rewritten, with a trailing
// backslash: made by ctest's fixture (sealed_folder.sh) and named in DIRECTORY_SEALED_FOLDER. Empty when
// there is none, or when the folder could not be sealed here.
std::wstring SealedFolder();

}  // namespace directory_test
