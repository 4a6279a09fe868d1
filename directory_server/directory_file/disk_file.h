// The directory file's name and handles as the file system takes them: a file on disk, never a device,
// and a long path in the extended form.
#pragma once

#include <windows.h>

#include <string>

// The name to hand the file system for the file at `path`: `path` itself, or its full path in the
// extended form (\\?\) when that path, or a name made beside it, might not fit in MAX_PATH. Refuses a
// path that names a device (NUL, COM1, CON, a pipe) with E_DIRECTORY_NOT_A_FILE, without opening it.
HRESULT NameOnDisk(const std::wstring& path, std::wstring& name);

bool IsExtendedName(const std::wstring& name);

// A full path in the extended form (\\?\C:\..., \\?\UNC\server\...) as the same path without it.
std::wstring WithoutExtendedPrefix(const std::wstring& full);

// E_DIRECTORY_NOT_A_FILE unless `file` is open on a file on disk.
HRESULT RefuseUnlessOnDisk(HANDLE file);
