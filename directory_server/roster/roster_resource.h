// Resource numbers of roster.dll.
#pragma once

// The telephone icon group, shared byte for byte with the demo.
#define IDI_TELEPHONE 1

// Resources of type TYPELIB: the public library (RosterLib with Roster and _Roster), the private one
// (the dialog's Form1 face) and the directory's public library (RosterDirectoryLib with Directory).
#define IDR_PUBLIC_TYPE_LIBRARY 1
#define IDR_PRIVATE_TYPE_LIBRARY 2
#define IDR_DIRECTORY_TYPE_LIBRARY 3

// Resources of types _IID_ROSTER and _IID_FORM1: each a 32-bit length, 16, and an interface identity.
#define IDR_INTERFACE_IDENTITY 1

// The library's own texts in its string table; the dialog's stand beside them, numbered from 1000
// (directory_dialog_texts.h).
// GetEntry's refusals: %1 is the count of arguments passed.
#define IDS_GET_ENTRY_NULL_POINTER 2000
#define IDS_GET_ENTRY_ARGUMENT_COUNT 2001
// Showing the dialog for a choice: %1 is the method that shows it.
#define IDS_NO_MEMORY_TO_SHOW 2016
#define IDS_NO_MEMORY_TO_HAND_BACK 2017
#define IDS_NO_DIALOG 2018
#define IDS_NO_OUTCOME 2019
#define IDS_ALREADY_OPEN 2020
#define IDS_WRONG_THREAD 2021
// Directory's refusals: %1 is the index asked for, %2 the file, %3 its count of entries and %4 its last
// index; or %1 the file and %2 the most entries it may hold.
#define IDS_DIRECTORY_NULL_POINTER 2032
#define IDS_NO_MEMORY_TO_HAND_OUT 2033
#define IDS_NO_MEMORY_TO_READ 2034
#define IDS_NO_ENTRY_IN_EMPTY_FILE 2035
#define IDS_NO_ENTRY_PAST_THE_ONE 2036
#define IDS_NO_ENTRY_PAST_THE_LAST 2037
#define IDS_FILE_HOLDS_MORE 2038
