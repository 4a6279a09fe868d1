/*
 * Installs a process-wide filter for exceptions that nothing handles; it prints the exception and
 * the running case, then ends the process with exit code 3.
 */
#include "crash_report.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace test_support {
namespace {

LONG WINAPI ReportAndEnd(EXCEPTION_POINTERS* exception) {
  const testing::TestInfo* running = testing::UnitTest::GetInstance()->current_test_info();
  std::printf("[ CRASHED  ] %s%s%s: exception 0x%08lX at %p\n", running ? running->test_suite_name() : "",
              running ? "." : "", running ? running->name() : "outside the cases",
              static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode),
              exception->ExceptionRecord->ExceptionAddress);
  // TerminateProcess does not flush the C runtime's buffers, so the line could be lost without
  // this.
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void EndTheProgramAtACrash() { SetUnhandledExceptionFilter(ReportAndEnd); }

}  // namespace test_support
