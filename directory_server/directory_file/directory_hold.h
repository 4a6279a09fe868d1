// The hold on a directory file: while one program holds it, every other program that reads, adds to or
// saves the file through this library waits, so that nothing is written between an addition's read of the
// file and the replacement that follows it, and no read sees a file half way through its replacement.
//
// It is a mutex in the global namespace, where every process of the machine meets it, 32-bit and 64-bit
// alike and from any session, named after the file's full path without regard to case. (Naming it after
// the folder as the file system knows it would make short names and mapped drives meet too, but opening
// a folder costs several times what the whole hold does.) When a program dies holding it, the
// system gives the mutex up as abandoned and the next waiter takes it at once; nothing needs mending,
// since the file is only ever replaced whole, so it holds either the old bytes or the new.
#pragma once

#include <windows.h>

#include <string>

#include "unique_handle.h"

class DirectoryHold {
 public:
  DirectoryHold() = default;
  ~DirectoryHold();
  DirectoryHold(const DirectoryHold&) = delete;
  DirectoryHold& operator=(const DirectoryHold&) = delete;

  // Waits, at most kLongestHoldWait milliseconds (an addition takes a few, so a holder that keeps the file
  // this long has hung), for the hold on the file at `path`; E_DIRECTORY_HELD when it cannot be had.
  HRESULT Take(const std::wstring& path);

 private:
  UniqueHandle mutex_;
  bool held_ = false;
};

// The name of the hold on the file at `path`: the same for every path that is the same in full, but for
// case and the extended form (\\?\).
std::wstring DirectoryHoldName(const std::wstring& path);
