// Resource numbers of demo.exe.
#pragma once

#define IDI_DEMO 1
#define IDR_FORM_TYPELIB 2
#define IDR_FORM1_IID 1

// The program's texts (demo_texts.rc).
#define IDS_PROGRAM_TITLE 1
#define IDS_NO_COMPONENT_SUPPORT 2
#define IDS_NO_WINDOW 3
#define IDS_WINDOW_CAPTION 16
#define IDS_PLACE_CALL 17
// Why a click placed no call: %1 is what was being done.
#define IDS_CALL_NOT_PLACED 32
#define IDS_NO_ROSTER 33
#define IDS_TELEPHONE_BOOK_FAILED 34
// %1 is the entry's name, %2 its number.
#define IDS_NUMBER_NOT_DIALLABLE 35
#define IDS_NO_DIAL_PHONE 36
#define IDS_NO_DIALER 37
// Where the system has no sentence for the failure.
#define IDS_CLASS_NOT_REGISTERED 48
#define IDS_UNKNOWN_ERROR 49
