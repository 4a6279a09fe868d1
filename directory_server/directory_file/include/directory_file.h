// The telephone directory in memory and its one text file, whose path comes from a per-user setting.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "bstr.h"

// One of the directory's lists: a fixed array of kSlots strings. In the test builds a slot outside it ends
// the program at once, naming the slot, instead of writing over whatever lies beyond the list and failing
// somewhere else, or hanging, later.
class DirectoryList {
 public:
  static constexpr int kSlots = 257;
  Bstr& operator[](int slot) { return slots_[Checked(slot)]; }
  const Bstr& operator[](int slot) const { return slots_[Checked(slot)]; }

 private:
  static size_t Checked(int slot);
  std::array<Bstr, kSlots> slots_;
};

#ifdef DIRECTORY_SLOTS_CHECKED
[[noreturn]] void RefuseSlotOutsideTheLists(int slot);
inline size_t DirectoryList::Checked(int slot) {
  if (slot < 0 || slot >= kSlots) RefuseSlotOutsideTheLists(slot);
  return static_cast<size_t>(slot);
}
#else
inline size_t DirectoryList::Checked(int slot) { return static_cast<size_t>(slot); }
#endif

// Entries held while the directory dialog is loaded: slots 0 through Entry_Count - 1.
// Slots are overwritten, never cleared.
struct DirectoryLists {
  static constexpr int kSlots = DirectoryList::kSlots;
  DirectoryList Entry_Name;
  DirectoryList Entry_Num;
  SHORT Entry_Count = 0;
  // Set by a load that found more entries than the slots hold; a save would drop the rest.
  bool file_holds_more = false;
};

// The location setting: this key under HKEY_CURRENT_USER, this string value, and the path without it
// (phone.dat in the root folder of the current drive).
inline constexpr wchar_t kDirectorySettingKey[] = L"Software\\RosterLib\\Database";
inline constexpr wchar_t kDirectorySettingValue[] = L"File";
inline constexpr wchar_t kDefaultDirectoryPath[] = L"\\phone.dat";

// A name or number holds a quote, a line break or a character the file's encoding cannot represent.
constexpr HRESULT E_DIRECTORY_TEXT_NOT_STORABLE = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0201);
// The path names a device, a pipe or anything else that is not a file on disk.
constexpr HRESULT E_DIRECTORY_NOT_A_FILE = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0202);
// The setting exists and is empty (up to its first NUL), or holds a value that is not text.
constexpr HRESULT E_DIRECTORY_SETTING_EMPTY = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0203);
constexpr HRESULT E_DIRECTORY_SETTING_NOT_TEXT = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0204);
// An entry cannot be added: the file holds all the entries the lists have slots for, or more.
constexpr HRESULT E_DIRECTORY_FULL = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0205);
constexpr HRESULT E_DIRECTORY_OVER_CAPACITY = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0206);
// Another program has held the file for kLongestHoldWait, far longer than a read or an addition takes, or
// holds it where this program may not wait for it (a program of another user, say).
constexpr HRESULT E_DIRECTORY_HELD = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0207);
inline constexpr DWORD kLongestHoldWait = 10000;

// Which file stood at the directory file's path, with what size and last write, as one look at it saw
// them: a later look that sees the same means that nothing has written the file since. A file replaced
// whole, as additions and most editors do it, is another file even when its size and time are the same
// (written within one tick of the file system's clock, say).
struct DirectoryFileStamp {
  ULONGLONG file_index = 0;
  ULONGLONG size = 0;
  ULONGLONG last_write = 0;
  bool operator==(const DirectoryFileStamp&) const = default;
};

// The directory file's path: the setting's string up to its first NUL, or the default when there is no
// setting. A setting that is there but gives no path (empty, not text, not readable) is a failure, not
// the default. Read afresh on every call, so an operation reads it once and uses that one string
// throughout; `path` is set only on success.
HRESULT Directory_Path(std::wstring& path);

// `path` in full, drive included, as the file system takes it (\phone.dat is the current drive's root):
// the file that an operation on `path` looks for, as messages name it. `path` itself when it has no full form.
std::wstring DirectoryFullPath(const std::wstring& path);

// Sets Entry_Count to 0 and fills the lists from the file at Directory_Path(), or at `path`, and gives the
// stamp of the bytes read. A load, an addition and a save each hold the file against the others, in every
// program of this machine that uses the file through this library, so that a load never sees the file
// half way through its replacement and no addition loses what another wrote.
HRESULT Load_Directory(DirectoryLists& lists);
HRESULT Load_Directory(DirectoryLists& lists, const std::wstring& path);
HRESULT Load_Directory(DirectoryLists& lists, const std::wstring& path, DirectoryFileStamp& stamp);

// Load_Directory that leaves `lists` and `stamp` as they were when it fails, and the slots after the
// file's entries as they were when it succeeds: for reading the file again under lists on view.
HRESULT ReloadDirectory(DirectoryLists& lists, const std::wstring& path, DirectoryFileStamp& stamp);

// The stamp of the file at `path` now, taken through a handle that may not read or write the file, so
// that it meets no other program's sharing.
HRESULT StampDirectoryFile(const std::wstring& path, DirectoryFileStamp& stamp);

// Adds one entry at the end of the directory file at `path`, keeping everything the file holds: holding
// the file against every other reader and adder, it reads the file as it is now and replaces it with
// those very bytes and the new entry's line (after a line end, when the last line has none), in the
// encoding the file is in: UTF-8 where it begins with the UTF-8 mark, else the ANSI code page. No earlier
// line is written again, so no earlier line can stop the addition, and nothing another program wrote is
// lost.
// On success `lists` hold the file's entries (the new one last, in slot Entry_Count - 1; later slots as
// they were) and `stamp`, when given, the file's stamp after the replacement. A failure leaves the file,
// `lists` and `stamp` as they were: the file cannot be read or ends in the middle of an entry (the load's
// reasons, a missing file among them: an addition never creates the file), E_DIRECTORY_FULL or
// E_DIRECTORY_OVER_CAPACITY when it holds 257 entries or more, E_DIRECTORY_TEXT_NOT_STORABLE when its
// encoding cannot hold the new name or number, E_DIRECTORY_HELD, or the replacement's own reason.
HRESULT AppendDirectoryEntry(const std::wstring& path, BSTR name, BSTR number, DirectoryLists& lists,
                             DirectoryFileStamp* stamp = nullptr);

// Replaces the file at Directory_Path() with the entries in slots 0 through `last`, in the ANSI code page,
// whatever the file held before; a failure leaves the old file as it was.
HRESULT Save_Directory(const DirectoryLists& lists, int last);
