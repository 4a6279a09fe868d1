// Diagnostic checks: ASSERT, VERIFY and ASSERT_VALID report the source module and line of a failed
// check and let the user stop the program or continue. A test installs its own handler to observe them.
#pragma once

#include <functional>

class CObject;

namespace framework {

// Decides what a failed check does; returns true to continue the program, false to stop it.
using AssertionHandler = std::function<bool(const char* file, int line)>;

// Installs `handler` for the calling process and returns the one it replaces. An empty handler restores
// the message box that asks the user.
AssertionHandler SetAssertionHandler(AssertionHandler handler);

// Reports a failed check through the installed handler; returns only when the program continues.
void AssertionFailed(const char* file, int line);

// Checks that `object` is there and passes its own AssertValid.
void AssertValidObject(const CObject* object, const char* file, int line);

}  // namespace framework

#ifdef NDEBUG
#define ASSERT(condition) ((void)sizeof(condition))
#define VERIFY(condition) ((void)(condition))
#define ASSERT_VALID(object) ((void)sizeof(object))
#else
#define ASSERT(condition) ((condition) ? (void)0 : ::framework::AssertionFailed(__FILE__, __LINE__))
#define VERIFY(condition) ASSERT(condition)
#define ASSERT_VALID(object) ::framework::AssertValidObject((object), __FILE__, __LINE__)
#endif
