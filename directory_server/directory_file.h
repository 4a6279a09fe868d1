// The telephone directory in memory and its one text file, whose path comes from a per-user setting.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "bstr.h"

// Entries held while the directory dialog is loaded: slots 0 through Entry_Count - 1.
// Slots are overwritten, never cleared.
struct DirectoryLists {
  static constexpr int kSlots = 257;
  std::array<Bstr, kSlots> Entry_Name;
  std::array<Bstr, kSlots> Entry_Num;
  SHORT Entry_Count = 0;
  // Set by a load that found more entries than the slots hold; a save would drop the rest.
  bool file_holds_more = false;
};

// A name or number holds a quote, a line break or a character the ANSI code page cannot represent.
constexpr HRESULT E_DIRECTORY_TEXT_NOT_STORABLE = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0201);

// The directory file's path: HKCU\Software\RosterLib\Database, value File, default "\phone.dat".
// Read afresh on every call.
std::wstring Directory_Path();

// Sets Entry_Count to 0 and fills the lists from the file.
HRESULT Load_Directory(DirectoryLists& lists);

// Replaces the file with the entries in slots 0 through `last`; a failure leaves the old file as it was.
HRESULT Save_Directory(const DirectoryLists& lists, int last);

// A sentence for the user that says why a load or save failed.
std::wstring Describe_Directory_Failure(HRESULT failure);
