// A library that does nothing, found only in the folder that a test makes the current one: a library
// planted where a plain search would find it.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }
