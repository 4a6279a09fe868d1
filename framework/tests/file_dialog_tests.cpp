// The system's file dialogs are loaded at the first one shown, from the system folder, and a run that
// cannot load them gets the framework's "Command failed." message instead of a dialog or a crash.
#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <cwctype>
#include <thread>

#include "child_process.h"
#include "file_dialog.h"
#include "files.h"
#include "framework_res.h"
#include "gui_driver.h"
#include "library_withheld.h"
#include "process_windows.h"
#include "wait.h"

namespace {

using namespace std::chrono_literals;

std::wstring Lowercase(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
  return text;
}

std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(module, path, MAX_PATH);
  return Lowercase(path);
}

std::wstring SystemFolder() { return Lowercase(test_support::SystemFolder()); }

BOOL PromptForOpen() {
  std::wstring name;
  return framework::PromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr);
}

TEST(FileDialog, TheSystemsDialogsAreLoadedFromTheSystemFolderOnlyWhenTheFirstIsShown) {
  ASSERT_EQ(GetModuleHandleW(L"comdlg32.dll"), nullptr) << "loaded before any file dialog";

  const DWORD thread = GetCurrentThreadId();
  bool shown = false;
  std::thread user([&] {
    HWND dialog = test_support::WaitForMessageBox(thread, nullptr);
    shown = dialog && test_support::WindowText(dialog) == L"Open";
    if (dialog) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_FALSE(PromptForOpen());
  user.join();
  EXPECT_TRUE(shown);
  EXPECT_EQ(ModulePath(GetModuleHandleW(L"comdlg32.dll")), SystemFolder() + L"\\comdlg32.dll");
}

// Run only as the child of the next test, in a process whose loader refuses the dialogs' library.
TEST(FileDialogChild, DISABLED_ReportsTheDialogsItCannotLoadAsACancel) { EXPECT_FALSE(PromptForOpen()); }

// A copy of this test program under a name of its own, from which Wine's loader withholds the dialogs'
// library; both go away with the object.
class ProgramWithoutDialogs {
 public:
  ProgramWithoutDialogs() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    path_ = test_support::TemporaryFilesFolder() + kName + L".exe";
    copied_ = CopyFileW(self, path_.c_str(), FALSE);
  }
  ~ProgramWithoutDialogs() { DeleteFileW(path_.c_str()); }
  ProgramWithoutDialogs(const ProgramWithoutDialogs&) = delete;
  ProgramWithoutDialogs& operator=(const ProgramWithoutDialogs&) = delete;

  bool ready() const { return copied_ && withheld_.created(); }
  const std::wstring& path() const { return path_; }
  // The framework's messages bear the program's name.
  static constexpr wchar_t kName[] = L"framework_tests_without_dialogs";

 private:
  std::wstring path_;
  bool copied_ = false;
  const test_support::LibraryWithheldFrom withheld_{std::wstring(kName) + L".exe", L"comdlg32"};
};

TEST(FileDialog, ALibraryThatCannotBeLoadedShowsCommandFailedAndTheCommandEndsAsCancelled) {
  const ProgramWithoutDialogs program;
  ASSERT_TRUE(program.ready());
  test_support::ChildProcess child(L"\"" + program.path() +
                                   L"\" --gtest_also_run_disabled_tests"
                                   L" --gtest_filter=FileDialogChild.DISABLED_ReportsTheDialogsItCannotLoadAsACancel");
  ASSERT_TRUE(child.started());

  HWND box = nullptr;
  test_support::WaitUntil([&] {
    return (box = test_support::FindProcessWindow(child.id(), ProgramWithoutDialogs::kName, L"#32770")) != nullptr;
  });
  ASSERT_NE(box, nullptr) << "no message box";
  EXPECT_EQ(test_support::MessageBoxText(box), L"Command failed.");
  test_support::AnswerMessageBox(box, IDOK);
  ASSERT_TRUE(child.WaitForExit(10s));
  EXPECT_EQ(child.ExitCode(), 0u) << "the child's test failed or it crashed";
}

}  // namespace
