// A library that a program could take for ringer.dll but that has no DialPhone routine.
#include <windows.h>

extern "C" __declspec(dllexport) SHORT WINAPI Ring() { return 0; }
