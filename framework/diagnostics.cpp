/*
 * Settles what follows a failed check: the installed handler answers, or a message box when there
 * is none. True returns to the caller; false ends the process with exit code 3, after a break if a
 * debugger is present.
 */
#include "diagnostics.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "object.h"

namespace framework {
namespace {

AssertionHandler& InstalledHandler() {
  // Built on first use, so a check that fails during static initialisation already finds it.
  static AssertionHandler handler;
  return handler;
}

// Asks the user; Yes continues, No stops the program.
bool AskUser(const char* file, int line) {
  char program[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  char text[3 * MAX_PATH];
  std::snprintf(text, sizeof text,
                "Program: %s\nFile: %s\nLine: %d\n\nA check of the program failed. Continue the program?", program,
                file, line);
  const int answer = MessageBoxA(nullptr, text, "Assertion Failed", MB_YESNO | MB_ICONHAND | MB_TASKMODAL | MB_SETFOREGROUND);
  return answer == IDYES;
}

}  // namespace

AssertionHandler SetAssertionHandler(AssertionHandler handler) {
  AssertionHandler previous = std::move(InstalledHandler());
  InstalledHandler() = std::move(handler);
  return previous;
}

void AssertionFailed(const char* file, int line) {
  const AssertionHandler& handler = InstalledHandler();
  const bool go_on = handler ? handler(file, line) : AskUser(file, line);
  if (!go_on) {
    if (IsDebuggerPresent()) DebugBreak();
    ExitProcess(3);
  }
}

void AssertValidObject(const CObject* object, const char* file, int line) {
  if (!object) {
    AssertionFailed(file, line);
    // The handler may choose to continue, so this return keeps a null object from reaching the
    // virtual call below.
    return;
  }
  object->AssertValid();
}

}  // namespace framework
