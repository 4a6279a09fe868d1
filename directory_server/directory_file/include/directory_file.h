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

// A name or number holds a quote, a line break or a character the ANSI code page cannot represent.
constexpr HRESULT E_DIRECTORY_TEXT_NOT_STORABLE = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0201);
// The path names a device, a pipe or anything else that is not a file on disk.
constexpr HRESULT E_DIRECTORY_NOT_A_FILE = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0202);
// The setting exists and is empty (up to its first NUL), or holds a value that is not text.
constexpr HRESULT E_DIRECTORY_SETTING_EMPTY = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0203);
constexpr HRESULT E_DIRECTORY_SETTING_NOT_TEXT = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0204);

// The directory file's path: the setting's string up to its first NUL, or the default when there is no
// setting. A setting that is there but gives no path (empty, not text, not readable) is a failure, not
// the default. Read afresh on every call, so an operation reads it once and uses that one string
// throughout; `path` is set only on success.
HRESULT Directory_Path(std::wstring& path);

// Sets Entry_Count to 0 and fills the lists from the file at Directory_Path(), or at `path`.
HRESULT Load_Directory(DirectoryLists& lists);
HRESULT Load_Directory(DirectoryLists& lists, const std::wstring& path);

// Replaces the file at Directory_Path(), or at `path`, with the entries in slots 0 through `last`; a
// failure leaves the old file as it was.
HRESULT Save_Directory(const DirectoryLists& lists, int last);
HRESULT Save_Directory(const DirectoryLists& lists, int last, const std::wstring& path);

// The first of slots 0 through `last` whose name or number the file cannot store, or -1 when there is none:
// the entry to name when a save fails with E_DIRECTORY_TEXT_NOT_STORABLE.
int Unstorable_Slot(const DirectoryLists& lists, int last);
