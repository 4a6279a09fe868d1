// The whole road of a Place Call click on the real binaries: demo.exe, roster.dll registered through
// regsvr32 and the recording ringer.dll beside the demo, driven from outside the demo's process.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "demo_run.h"
#include "directory_setting_owner.h"
#include "directory_test_files.h"
#include "environment.h"
#include "files.h"
#include "gui_driver.h"
#include "keyboard.h"
#include "process_windows.h"
#include "telephone_book_window.h"
#include "utf8.h"
#include "wait.h"

namespace demo_test {
namespace {

using namespace std::chrono_literals;
using directory_test::DirectorySetting;
using directory_test::EntryLine;
using roster_test::DialogWindow;
using test_support::Environment;
using test_support::Utf8;
using test_support::WaitUntil;

// Code page 1252 bytes of the names the tests use.
constexpr char kZoe[] = "Zo\xE9 \xDCnal";
// The same name as kZoe in UTF-16, for comparison with what the dialog shows. The two constants
// must change together: the bytes E9 and DC of the one are U+00E9 and U+00DC here.
constexpr wchar_t kZoeWide[] = L"Zo\u00e9 \u00dcnal";

class DemoEndToEnd : public testing::Test {
 protected:
  // The result is kept for SetUp to check, so that a failed registration stops each test there
  // with a clear message.
  static void SetUpTestSuite() { registered_ = RegisterRoster(true); }
  static void TearDownTestSuite() { RegisterRoster(false); }

  void SetUp() override {
    ASSERT_TRUE(registered_) << "regsvr32 could not register roster.dll";
    ASSERT_EQ(GetACP(), 1252u) << "the expected bytes are those of code page 1252";
  }

  // A directory file of the test's own holding `bytes`, with the setting pointing at it.
  void UseDirectory(const std::string& bytes) {
    // Kept in a member so that a test which points the setting elsewhere can point it back.
    directory_path_ = files_.path() + L"phone.dat";
    ASSERT_TRUE(test_support::WriteBytes(directory_path_, bytes));
    setting_.PointAt(directory_path_);
  }

  // Waits for the dialog of a click and reads it.
  DialogWindow Dialog(const DemoRun& run) {
    // A fatal assertion cannot be used in a function that returns a value, so callers must test
    // the returned window themselves before using it.
    const DialogWindow dialog = DialogWindow::Await(run.process_id());
    EXPECT_TRUE(dialog) << "no Telephone Book dialog";
    return dialog;
  }

  // Waits until the record shows `count` calls.
  static bool WaitForCalls(const DemoRun& run, size_t count) {
    // Waiting for at least `count` and then comparing exactly lets one call too many fail at once
    // instead of running into the timeout. The record is read afresh for each look.
    return WaitUntil([&] { return run.Record().calls.size() >= count; }) && run.Record().calls.size() == count;
  }

  test_support::ScratchFolder files_{L"demo_e2e_files"};
  DirectorySetting setting_{files_.path() + L"phone.dat"};
  std::wstring directory_path_;
  // Static because GoogleTest builds a new fixture object for each test.
  static inline bool registered_ = false;
};

TEST_F(DemoEndToEnd, AcceptDialsTheEntryOnViewOnceWithTheNameFirstAsAnsiBytes) {
  UseDirectory(EntryLine(kZoe, "+33 1 23 45 67 89") + EntryLine("Ann", "555-0100"));
  DemoRun run;
  run.PressGo();
  const DialogWindow dialog = Dialog(run);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog.Name(), kZoeWide);
  EXPECT_FALSE(IsWindowEnabled(run.form())) << "the demo's window is disabled while the dialog is shown";
  ASSERT_TRUE(dialog.AcceptAndWait());
  ASSERT_TRUE(WaitForCalls(run, 1));
  ASSERT_TRUE(run.Settled());
  const RingerRecord record = run.Record();
  EXPECT_TRUE(record.well_formed);
  EXPECT_EQ(record.loads, 1);
  EXPECT_EQ(record.calls, (std::vector<DialPhoneCall>{{1, kZoe, "+33 1 23 45 67 89"}}))
      << Printable(record.calls[0].name) << " " << Printable(record.calls[0].number);
  EXPECT_TRUE(IsWindowEnabled(run.form()));
  EXPECT_FALSE(run.HasFailureMessage()) << "DialPhone's answer changes nothing";
  std::wstring ringer;
  EXPECT_TRUE(run.RingerLoaded(&ringer));
  EXPECT_TRUE(test_support::SamePath(ringer, run.folder() + L"ringer.dll")) << Utf8(ringer);
  EXPECT_TRUE(run.Close());
}

TEST_F(DemoEndToEnd, TwoClicksShareTheDialogWithItsTypedEntryAndOnlyAnAcceptLoadsRinger) {
  UseDirectory(EntryLine("Ann", "555-0100") + EntryLine("Bo", "555-0101"));
  DemoRun run;
  // The first click by the keyboard: the button holds the focus.
  DialogWindow dialog;
  ASSERT_TRUE(test_support::PressKeysAndWait(run.form(), {VK_SPACE}, [&] {
    return static_cast<bool>(dialog = DialogWindow::Find(run.process_id()));
  }, "Space on Place Call"));
  // The name box holds the focus; typing in it starts a new entry.
  ASSERT_TRUE(dialog.TypeEntry(kZoeWide, L"555-0199"));
  ASSERT_TRUE(dialog.AddAndWait()) << "the entry was not added";
  ASSERT_TRUE(dialog.CancelAndWait());
  ASSERT_TRUE(run.Settled());
  EXPECT_TRUE(run.Record().calls.empty());
  EXPECT_EQ(run.Record().loads, 0) << "no entry accepted yet, so ringer.dll is not loaded";
  EXPECT_FALSE(run.RingerLoaded());

  run.PressGo();
  dialog = Dialog(run);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog.Name(), kZoeWide) << "the second dialog opens at the entry the first left on view";
  EXPECT_EQ(dialog.Number(), L"555-0199");
  ASSERT_TRUE(dialog.Step(-1));
  EXPECT_EQ(dialog.Name(), L"Bo") << "the entries before it are still there";
  ASSERT_TRUE(dialog.Step(1));
  ASSERT_TRUE(dialog.AcceptAndWait());
  ASSERT_TRUE(WaitForCalls(run, 1));
  EXPECT_EQ(run.Record().calls, (std::vector<DialPhoneCall>{{1, kZoe, "555-0199"}}));
  EXPECT_TRUE(run.RingerLoaded());
  EXPECT_TRUE(run.Close());
}

TEST_F(DemoEndToEnd, EmptyNamesAndNumbersReachDialPhoneAndAreAccepted) {
  UseDirectory(EntryLine("", "555-0100") + EntryLine("Cy", "") + EntryLine("", ""));
  DemoRun run;
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(testing::Message() << "entry " << slot);
    run.PressGo();
    const DialogWindow dialog = Dialog(run);
    ASSERT_TRUE(dialog);
    // Each dialog opens where the last one was accepted.
    ASSERT_TRUE(dialog.Step(slot == 0 ? 0 : 1));
    ASSERT_TRUE(dialog.AcceptAndWait());
    ASSERT_TRUE(WaitForCalls(run, static_cast<size_t>(slot) + 1));
  }
  ASSERT_TRUE(run.Settled());
  EXPECT_EQ(run.Record().calls, (std::vector<DialPhoneCall>{{1, "", "555-0100"}, {2, "Cy", ""}, {3, "", ""}}));
  EXPECT_FALSE(run.HasFailureMessage());
  EXPECT_TRUE(run.Close());
}

TEST_F(DemoEndToEnd, AClickQueuedWhileTheDialogIsShownDoesNothing) {
  UseDirectory(EntryLine("Ann", "555-0100"));
  DemoRun run;
  run.PressGo();
  const DialogWindow dialog = Dialog(run);
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(IsWindowEnabled(run.form()));
  // Both go through the demo's queue in this order: the second Place Call before the Accept.
  PostMessageW(run.go(), BM_CLICK, 0, 0);
  ASSERT_TRUE(dialog.AcceptAndWait());
  ASSERT_TRUE(WaitForCalls(run, 1));
  ASSERT_TRUE(run.Settled());
  EXPECT_FALSE(dialog.Visible()) << "no second lookup was started";
  EXPECT_FALSE(run.HasFailureMessage());
  EXPECT_EQ(run.Record().calls.size(), 1u);
  EXPECT_TRUE(run.Close());
}

// Answers the demo's failure message and returns its text.
std::wstring AnswerFailure(const DemoRun& run) {
  HWND box = run.WaitForFailureMessage();
  if (!box) {
    // Notes the failure without ending the test. The empty text returned then fails the callers'
    // checks on the message as well.
    ADD_FAILURE() << "no failure message owned by Form1";
    return L"";
  }
  // The text has to be read before the answer, which destroys the box.
  const std::wstring text = test_support::MessageBoxText(box);
  test_support::AnswerMessageBox(box, IDOK);
  // Go_Click ignores clicks until its message has been answered, so the box must be gone before a
  // caller presses Place Call again.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
  return text;
}

// Places one call through the dialog and checks that it reached the recording ringer as call `count`.
void PlaceCallThatWorks(const DemoRun& run, size_t count) {
  // `count` is the total in the record, earlier calls included. A failed assertion leaves this
  // helper alone; the test that called it goes on.
  run.PressGo();
  const DialogWindow dialog = DialogWindow::Await(run.process_id());
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(dialog.AcceptAndWait());
  ASSERT_TRUE(WaitUntil([&] { return run.Record().calls.size() == count; })) << "the later click did not dial";
}

TEST_F(DemoEndToEnd, AnUnregisteredRosterIsToldAndTheClickAfterRegistrationWorks) {
  UseDirectory(EntryLine("Ann", "555-0100"));
  DemoRun run;
  ASSERT_TRUE(RegisterRoster(false));
  run.PressGo();
  const std::wstring text = AnswerFailure(run);
  EXPECT_NE(text.find(L"the Roster class cannot be created"), std::wstring::npos) << Utf8(text);
  EXPECT_NE(text.find(L"Class not registered. (0x80040154)"), std::wstring::npos) << Utf8(text);
  ASSERT_TRUE(RegisterRoster(true));
  PlaceCallThatWorks(run, 1);
  EXPECT_EQ(run.Record().calls[0].name, "Ann");
}

TEST_F(DemoEndToEnd, AMissingDirectoryFileIsToldWithTheComponentsTextAndTheNextClickWorks) {
  UseDirectory(EntryLine("Ann", "555-0100"));
  const std::wstring missing = files_.path() + L"missing.dat";
  setting_.PointAt(missing);
  DemoRun run;
  run.PressGo();
  const std::wstring text = AnswerFailure(run);
  EXPECT_EQ(text.rfind(L"The call was not placed. The telephone book failed.\n\n", 0), 0u) << Utf8(text);
  EXPECT_NE(text.find(missing), std::wstring::npos) << "the component's description names the file: " << Utf8(text);
  EXPECT_NE(text.find(L"(0x"), std::wstring::npos) << Utf8(text);
  ASSERT_TRUE(run.Settled());
  EXPECT_FALSE(run.RingerLoaded());
  setting_.PointAt(directory_path_);
  PlaceCallThatWorks(run, 1);
}

TEST_F(DemoEndToEnd, RingerIsLoadedOnlyFromBesideTheDemoAndItsFailuresAreTold) {
  struct Row {
    const char* what;
    Beside beside;
    std::wstring message;
  };
  const Row rows[] = {
      {"none beside the demo, one in the current folder", Beside::kNothing,
       L"The call was not placed. The dialer ringer.dll cannot be loaded.\n\n"},
      {"one without DialPhone", Beside::kRingerWithoutDialPhone,
       L"The call was not placed. The dialer ringer.dll has no routine DialPhone.\n\n"},
  };
  UseDirectory(EntryLine("Ann", "555-0100"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A recording ringer.dll in the folder the demo runs in, writing to the same record.
    test_support::ScratchFolder current(L"demo_current_folder");
    ASSERT_TRUE(CopyInto(Environment(L"RECORDING_RINGER"), current.path() + L"ringer.dll"));
    DemoRun run(row.beside, current.path());
    run.PressGo();
    const DialogWindow dialog = Dialog(run);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog.AcceptAndWait());
    const std::wstring text = AnswerFailure(run);
    EXPECT_EQ(text.substr(0, row.message.size()), row.message) << Utf8(text);
    ASSERT_TRUE(run.Settled());
    EXPECT_EQ(run.Record().loads, 0) << "the ringer.dll of the current folder was loaded";
    EXPECT_TRUE(run.Record().calls.empty());
    EXPECT_FALSE(run.RingerLoaded());

    // The dialer is bound at the first accepted entry that finds it, so a ringer.dll put in place
    // now serves the next click.
    ASSERT_TRUE(CopyInto(Environment(L"RECORDING_RINGER"), run.folder() + L"ringer.dll"));
    PlaceCallThatWorks(run, 1);
    std::wstring ringer;
    ASSERT_TRUE(run.RingerLoaded(&ringer));
    EXPECT_TRUE(test_support::SamePath(ringer, run.folder() + L"ringer.dll")) << Utf8(ringer);
    EXPECT_TRUE(run.Close());
  }
}

}  // namespace
}  // namespace demo_test
