// The numbers of the dialog's texts in the string table (directory_dialog_texts.rc) of each program or
// library that links the dialog, clear of roster.dll's own.
#pragma once

// The window: its caption, the title of its message boxes, and its controls.
#define IDS_TELEPHONE_BOOK 1000
#define IDS_APPLICATION_TITLE 1001
#define IDS_NAME_LABEL 1002
#define IDS_PHONE_LABEL 1003
#define IDS_BOX_BEFORE_LOAD 1004
#define IDS_ACCEPT 1005
#define IDS_ADD 1006
#define IDS_CANCEL 1007
#define IDS_ENTRY_BAR 1008

// What the handlers ask and say.
#define IDS_DISCARD_QUESTION 1016
#define IDS_NO_MEMORY_TO_ACCEPT 1017
#define IDS_NO_MEMORY_TO_ADD 1018

// Why the directory file cannot be read or written: %1 is the file's full path.
#define IDS_FILE_MISSING 1032
#define IDS_FOLDER_MISSING 1033
#define IDS_NOT_A_VALID_NAME 1034
#define IDS_ACCESS_DENIED 1035
#define IDS_FILE_IN_USE 1036
#define IDS_DISK_FULL 1037
#define IDS_ENDS_MID_ENTRY 1038
#define IDS_NOT_REPLACED 1039
#define IDS_NOT_READ_OR_WRITTEN 1040
#define IDS_NOT_STORABLE 1041
#define IDS_NOT_A_FILE 1042
// %2: the seconds waited.
#define IDS_FILE_HELD 1043
#define IDS_NO_MEMORY_FOR_FILE 1044

// Why the setting gives no path: %1 is its key, %2 its value's name.
#define IDS_SETTING_EMPTY 1048
#define IDS_SETTING_NOT_TEXT 1049
#define IDS_SETTING_UNREADABLE 1050

// Why the window cannot be made.
#define IDS_NO_WINDOW_CLASS 1056
#define IDS_NO_WINDOW 1057

// Why an entry was not added: %1 the entry's name and %2 the file; %1 the file, %2 the most entries the
// file may hold and %3 the entry's name; %1 the entry's name, after the file's own reason.
#define IDS_ENTRY_NOT_STORABLE 1064
#define IDS_DIRECTORY_FULL 1065
#define IDS_MORE_THAN_IT_SHOWS 1066
#define IDS_ENTRY_NOT_ADDED 1067
