/*
 * Joins the main apartment and registers the library once for the run, then gives each test its
 * own setting pointing at a directory file. A test's COM call runs on the test's thread while a
 * second thread finds and works the dialog, the two meeting in `CallWhile`. Teardown depends on
 * the test having released its objects, since it checks that the library has unloaded.
 */
#include "roster_com_fixture.h"

#include <oleauto.h>

#include <atomic>

#include "bstr.h"
#include "com_ptr.h"
#include "crash_report.h"
#include "directory_test_files.h"
#include "keyboard.h"
#include "wait.h"

namespace roster_test {

void RegisteredForTheRun::SetUp() {
  // A call that crashes the library's host ends the run at once, naming the case.
  test_support::EndTheProgramAtACrash();
  apartment_.emplace(COINIT_APARTMENTTHREADED);
  ASSERT_EQ(apartment_->result(), S_OK);
  registration_.emplace();
  ASSERT_EQ(registration_->result(), S_OK);
}

void RegisteredForTheRun::TearDown() {
  registration_.reset();
  apartment_.reset();
}

std::wstring TakeErrorDescription() {
  ComPtr<IErrorInfo> error;
  // Taking the error object clears it from the thread, so a second call in a row returns an empty
  // string.
  if (GetErrorInfo(0, error.Receive()) != S_OK || !error) return {};
  Bstr description;
  error->GetDescription(description.Receive());
  return std::wstring(description.view());
}

std::wstring TakeErrorDescriptionOf(IUnknown* object, const IID& id) {
  ComPtr<ISupportErrorInfo> support;
  EXPECT_EQ(object->QueryInterface(IID_ISupportErrorInfo, support.ReceiveVoid()), S_OK);
  EXPECT_EQ(support ? support->InterfaceSupportsErrorInfo(id) : E_NOINTERFACE, S_OK);
  return TakeErrorDescription();
}

// `GetModuleHandleW` adds no reference, so asking never keeps the library loaded.
HMODULE LoadedRoster() { return GetModuleHandleW(RosterPath().c_str()); }

void DialogCallTest::SetUp() {
  path_ = test_support::TemporaryFilesFolder() + L"roster_com_test_" + std::to_wstring(GetCurrentProcessId()) + L".dat";
  setting_.emplace(path_);
}

void DialogCallTest::TearDown() {
  // With every object of the test released, the library lets itself go, hidden dialog and all.
  CoFreeUnusedLibraries();
  EXPECT_EQ(LoadedRoster(), nullptr) << "roster.dll stays loaded: an object, a factory or a lock is left";
  EXPECT_FALSE(DialogWindowOnThread(GetCurrentThreadId())) << "a window outlives the library's code";
  setting_.reset();
  // A test may have put a folder at the path, which `DeleteFileW` cannot remove.
  directory_test::RemoveTree(path_);
  DeleteFileW(path_.c_str());
}

void DialogCallTest::WriteDirectory(const std::string& bytes) {
  ASSERT_TRUE(directory_test::WriteBytes(path_, bytes));
}

bool DialogCallTest::CallWhile(const std::function<void()>& call,
                               const std::function<void(const DialogWindow&)>& script) {
  std::atomic<bool> returned = false;
  bool shown = false;
  test_support::DriveWhile(
      gui_,
      [&] {
        call();
        returned = true;
      },
      [&] {
        DialogWindow dialog;
        // `returned` is tested first, so a call that fails before showing leaves `dialog` empty
        // and `CallWhile` returns false.
        test_support::WaitUntil([&] { return returned || (dialog = DialogWindow::Find()); });
        if (!dialog) return;
        shown = true;
        if (script) script(dialog);
      },
      [] {
        // A message box goes first, as its modal loop would otherwise still hold the handler that
        // opened it.
        if (HWND box = test_support::FindMessageBox(GetCurrentThreadId(), nullptr)) EndDialog(box, IDCANCEL);
        if (const DialogWindow open = DialogWindow::Find()) SendMessageW(open.cancel(), BM_CLICK, 0, 0);
      });
  return shown;
}

void DialogCallTest::TypeEntry(const DialogWindow& dialog, const std::wstring& name, const std::wstring& number) {
  ASSERT_TRUE(test_support::FocusWindow(dialog.hwnd()));
  ASSERT_TRUE(test_support::WaitUntil([&] { return test_support::HasFocus(dialog.name_box()); }))
      << "the name box has no focus";
  ASSERT_TRUE(dialog.TypeEntry(name, number));
}

void DialogCallTest::Accept(const DialogWindow& dialog) { EXPECT_TRUE(DialogWindow::Press(dialog.accept())); }

DialogView DialogCallTest::Browsing(int slot, int count) {
  // Slots count from 0, so the last field is the highest slot: `Browsing(3, 10)` expects position
  // 3 of 9.
  return {directory_test::NameOf(slot), directory_test::NumberOf(slot), false, slot, count - 1};
}

void DialogCallTest::BrowseTo(const DialogWindow& dialog, int slot) {
  // Slot 0 is already on view, so 3 scrolls through slots 1, 2 and 3, and 0 does nothing.
  for (int next = 1; next <= slot; ++next) ASSERT_TRUE(dialog.ScrollDownTo(directory_test::NameOf(next)));
}

}  // namespace roster_test
