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
