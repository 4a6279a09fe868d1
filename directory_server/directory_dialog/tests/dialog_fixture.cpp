/*
 * Lets a test script work a modal dialog from a second thread while ShowModal holds the test's own
 * thread. SetUp gives each test its own path, setting and dialog; WriteDirectory fills the file,
 * and ShowWhile then runs the script, from which the helpers for keys, clicks and message boxes
 * are called. They reach the dialog through gui_, either by running work on its thread or by
 * posting messages and following them with an empty piece of work, which holds the script back
 * until that thread has caught up.
 */
#include "dialog_fixture.h"

#include <atomic>

#include "directory_test_files.h"
#include "files.h"
#include "wait.h"

namespace dialog_test {

std::ostream& operator<<(std::ostream& out, const State& state) {
  return out << static_cast<const roster_test::DialogView&>(state) << " skip " << state.skip_change << ", count "
             << state.entry_count;
}

void DialogTest::SetUp() {
  path_ = test_support::TemporaryFilesFolder() + L"dialog_test_" + std::to_wstring(GetCurrentProcessId()) + L".dat";
  setting_.emplace(path_);
  dialog_ = std::make_unique<Form1>();
}

void DialogTest::TearDown() {
  dialog_.reset();
  DeleteFileW(path_.c_str());
  setting_.reset();
}

void DialogTest::WriteDirectory(const std::string& bytes) {
  setting_->PointAt(path_);
  ASSERT_TRUE(directory_test::WriteBytes(path_, bytes));
}

std::optional<std::string> DialogTest::DirectoryBytes() const { return directory_test::ReadBytes(path_); }

HRESULT DialogTest::ShowWhile(const std::function<void()>& script) {
  HRESULT shown = E_PENDING;
  std::atomic<bool> returned = false;
  test_support::DriveWhile(
      gui_,
      [&] {
        shown = dialog_->ShowModal();
        returned = true;
      },
      [&] {
        bool on_view = false;
        // Ends on either outcome: a showing that fails returns without ever being on view, and a
        // wait for Visible alone would then be in vain.
        test_support::WaitUntil([&] {
          gui_.Run([&] { on_view = dialog_->Visible(); });
          return on_view || returned;
        });
        if (on_view) script();
      },
      [&] {
        // An open box runs a message loop of its own inside the dialog's, so it is ended before
        // the dialog is hidden.
        if (HWND box = test_support::FindMessageBox(gui_.thread_id(), dialog_->hwnd())) EndDialog(box, IDCANCEL);
        dialog_->Hide();
      });
  return shown;
}

void DialogTest::OnGui(const std::function<void()>& work) { ASSERT_TRUE(gui_.Run(work)); }

State DialogTest::Now() {
  State state;
  OnGui([&] {
    state = {{dialog_->Aname.Text(), dialog_->Phone.Text(), dialog_->Add.Enabled(), dialog_->VScroll1.Value(),
              dialog_->VScroll1.Max()},
             dialog_->SkipChange() != VARIANT_FALSE,
             dialog_->Lists().Entry_Count};
  });
  return state;
}

void DialogTest::Press(HWND button) { ASSERT_TRUE(test_support::PressButton(gui_, button)); }

void DialogTest::UserScroll(WORD request) { ASSERT_TRUE(test_support::Scroll(gui_, dialog_->VScroll1.hwnd(), request)); }

void DialogTest::ClickBar(test_support::ScrollSpot spot, const std::function<bool()>& effect) {
  HWND bar = dialog_->VScroll1.hwnd();
  ASSERT_TRUE(test_support::ClickAndWait(gui_, bar, test_support::SpotOn(bar, spot), effect));
}

void DialogTest::Key(HWND window, WORD key_code, bool system_key) {
  test_support::PostKey(window, key_code, system_key);
  // F10 puts the dialog into menu mode; Esc ends it, as it would for a user.
  if (key_code == VK_F10) test_support::PostKey(window, VK_ESCAPE);
  OnGui([] {});
}

void DialogTest::Type(HWND box, const std::string& keys) {
  // The virtual-key codes of letters are their capitals: 'a' (0x61) must go out as 0x41, as 0x61
  // itself is the numeric keypad's 1. Digits pass unchanged.
  for (const char key : keys) test_support::PostKey(box, static_cast<WORD>(std::toupper(key)));
  OnGui([] {});
}

HWND DialogTest::AwaitMessageBox() {
  HWND box = test_support::WaitForMessageBox(gui_.thread_id(), dialog_->hwnd());
  if (box) {
    EXPECT_EQ(test_support::WindowText(box), L"roster");
  }
  return box;
}

bool DialogTest::MessageBoxOnView() {
  OnGui([] {});
  return test_support::FindMessageBox(gui_.thread_id(), dialog_->hwnd()) != nullptr;
}

void DialogTest::Answer(HWND box, int button_id) {
  test_support::AnswerMessageBox(box, button_id);
  ASSERT_TRUE(test_support::WaitUntil([&] { return !IsWindow(box); }));
  // The box's window is gone before the code that opened it has run on; this waits for that code
  // too.
  OnGui([] {});
}

}  // namespace dialog_test
