// A fresh Telephone Book dialog over a directory file of the test's own, shown modally on the test's
// thread and driven from a second one through the controls' own messages; real input only where the
// scroll bar's own arrows, trough and thumb are tested.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "directory_dialog.h"
#include "directory_setting_owner.h"
#include "directory_test_files.h"
#include "gui_driver.h"
#include "telephone_book_window.h"

namespace dialog_test {

using telephone_book::Form1;

// What the dialog shows, as its other tests see it from outside, and what it keeps, read in one go on its
// own thread.
struct State : roster_test::DialogView {
  bool skip_change = false;
  int entry_count = 0;
  bool operator==(const State&) const = default;
};
std::ostream& operator<<(std::ostream& out, const State& state);

using directory_test::EntryLine;
using directory_test::NameOf;
using directory_test::NumberedEntries;
using directory_test::NumberOf;

class DialogTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Points the setting at the test's file and fills the file with `bytes`.
  void WriteDirectory(const std::string& bytes);
  std::optional<std::string> DirectoryBytes() const;

  // Shows the dialog modally while `script` runs on the driver thread once it is on view; a showing that
  // fails without showing it runs no script. Whatever happens, the dialog is hidden and any message box
  // closed afterwards. Returns what ShowModal returned.
  HRESULT ShowWhile(const std::function<void()>& script);

  // On the dialog's thread.
  void OnGui(const std::function<void()>& work);
  State Now();

  // The controls' own messages, each handled before it returns: a button pressed with BM_CLICK, the
  // user's scroll as the form gets it from the bar (SB_LINEUP...), keys posted to a box.
  void Press(HWND button);
  void UserScroll(WORD request);
  void Key(HWND window, WORD key_code, bool system_key = false);
  void Type(HWND box, const std::string& lowercase_letters_and_digits);
  // A real click on the scroll bar, for the bar's own arrows, trough and thumb; waits for `effect`.
  void ClickBar(test_support::ScrollSpot spot, const std::function<bool()>& effect);

  // The discard question or a warning, with its title checked; null when none came.
  HWND AwaitMessageBox();
  bool MessageBoxOnView();
  void Answer(HWND box, int button_id);

  std::wstring path_;
  std::unique_ptr<Form1> dialog_;
  test_support::GuiThread gui_;

 private:
  std::optional<directory_test::DirectorySetting> setting_;
};

}  // namespace dialog_test
