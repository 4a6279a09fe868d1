// The stand-in outside dialer: DialPhone places a telephone call to a number through the platform's
// assisted telephony, and says so in a message box when the call cannot be placed.
#pragma once

#include <windows.h>

// `name` is the called party and `number` the number to call, both null-terminated 8-bit text in the
// system's ANSI code page; either may be null or empty. Returns the telephony request's result:
// 0 when a telephony program took the request, a negative TAPIERR_ value otherwise.
extern "C" SHORT WINAPI DialPhone(LPSTR name, LPSTR number);
