// What the tests of roster's classes in this process share: the library registered and the process's
// main apartment joined for the whole run, and calls that show the Telephone Book on the test's thread
// while a driver thread works the dialog. After every test the library must unload, so each test starts
// with a fresh dialog.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "com_apartment.h"
#include "directory_setting_owner.h"
#include "gui_driver.h"
#include "roster_test_support.h"
#include "telephone_book_window.h"

namespace roster_test {

// The main thread is the process's main apartment, where every object of the library lives; the library
// is registered for the whole run and unregistered at its end. A call that crashes the library's host ends
// the run at once. For testing::AddGlobalTestEnvironment.
class RegisteredForTheRun : public testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

 private:
  std::optional<ComApartment> apartment_;
  std::optional<Registration> registration_;
};

// The description of this thread's error object, which it takes; empty when there is none.
std::wstring TakeErrorDescription();
// The same after a failed call of `object`'s interface `id`, which must say that it leaves error objects.
std::wstring TakeErrorDescriptionOf(IUnknown* object, const IID& id);

// The library as this process has it loaded, or null.
HMODULE LoadedRoster();

template <typename Function>
Function* RosterExport(const char* name) {
  HMODULE module = LoadedRoster();
  return module ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

class DialogCallTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void WriteDirectory(const std::string& bytes);

  // Runs `call` on this thread, the dialog's, while `script` runs on a driver thread once the Telephone
  // Book is on view; a call that ends without showing it ends the wait. Whatever the script did, a dialog
  // left on view is cancelled afterwards, so that a failing test cannot hang. Returns whether the
  // dialog came up.
  bool CallWhile(const std::function<void()>& call, const std::function<void(const DialogWindow&)>& script = {});

  // Types a new entry with the keyboard, as a person would: the name box, cleared, then the number box.
  static void TypeEntry(const DialogWindow& dialog, const std::wstring& name, const std::wstring& number);

  // A script that accepts the entry on view.
  static void Accept(const DialogWindow& dialog);

  // The dialog browsing slot `slot` of the numbered entries of a file of `count`.
  static DialogView Browsing(int slot, int count);

  // Scrolls from slot 0 down to `slot`, one entry at a time.
  static void BrowseTo(const DialogWindow& dialog, int slot);

  std::wstring path_;
  std::optional<directory_test::DirectorySetting> setting_;
  test_support::GuiThread gui_;
};

}  // namespace roster_test
