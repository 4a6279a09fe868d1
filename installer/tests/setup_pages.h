// The setup program's pages driven from another process, as a person goes through them: Next on each
// page up to the installation, and the log that the last page shows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "child_process.h"

namespace installer_test {

// Waits for each page in turn, by the end of the wizard's caption ("<caption>: <page>"), and presses
// Next (the wizard's default button) on it once it is enabled. Returns the wizard's window, or null
// when a page did not come.
HWND PressNextThrough(test_support::ChildProcess& setup, const std::wstring& caption,
                      const std::vector<std::wstring>& pages);

// Waits until the wizard's caption is "<caption>: <page>".
bool WaitForPage(HWND wizard, const std::wstring& caption, const std::wstring& page);

// The lines of the log on the wizard's page of the installation ("Show details"), read from the
// setup's process.
std::vector<std::wstring> InstallLog(const test_support::ChildProcess& setup, HWND wizard);

}  // namespace installer_test
