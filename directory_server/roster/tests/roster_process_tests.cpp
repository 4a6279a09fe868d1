// roster.dll in processes of their own, driven from outside through the dialog's buttons: a small client
// that ends in the ways real clients do with the dialog still loaded, and a script run by the system's
// script host.
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <latch>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "case_name.h"
#include "child_process.h"
#include "directory_setting_owner.h"
#include "directory_test_files.h"
#include "environment.h"
#include "files.h"
#include "roster_test_support.h"
#include "scope_guard.h"
#include "telephone_book_window.h"
#include "utf8.h"

namespace {

using directory_test::NameOf;
using directory_test::NumberOf;
using roster_test::DialogView;
using roster_test::DialogWindow;
using test_support::Quoted;

constexpr std::chrono::seconds kExitLimit{60};

class RosterProcessTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(registration_.result(), S_OK);
    ASSERT_TRUE(directory_test::WriteBytes(path_, directory_test::NumberedEntries(3)));
  }
  void TearDown() override { DeleteFileW(path_.c_str()); }

  // Waits for `process`'s Telephone Book, lets `act` work on it, then presses `button` of it and waits
  // until the dialog is gone from view.
  static void AnswerDialog(const test_support::ChildProcess& process, HWND (DialogWindow::*button)() const,
                           const std::function<void(const DialogWindow&)>& act = {}) {
    const DialogWindow dialog = DialogWindow::Await(process.id());
    ASSERT_TRUE(dialog) << "no Telephone Book came up";
    if (act) act(dialog);
    EXPECT_TRUE(DialogWindow::Press((dialog.*button)()));
  }

  static DialogView Browsing(int slot, int count) { return {NameOf(slot), NumberOf(slot), false, slot, count - 1}; }

  static void ExpectEndsWith(test_support::ChildProcess& process, DWORD code) {
    ASSERT_TRUE(process.WaitForExit(kExitLimit)) << "the process hangs";
    EXPECT_EQ(process.ExitCode(), code);
  }

  const std::wstring path_ =
      test_support::TemporaryFilesFolder() + L"roster_process_test_" + std::to_wstring(GetCurrentProcessId()) + L".dat";
  directory_test::DirectorySetting setting_{path_};
  roster_test::Registration registration_;
};

struct Ending {
  const char* name;
  const wchar_t* arguments;
  int showings;
};
using test_support::PrintTo;

class ClientEnding : public RosterProcessTest, public testing::WithParamInterface<Ending> {};

// Whichever way the client ends, with the dialog loaded, nothing crashes or hangs.
TEST_P(ClientEnding, NeitherCrashesNorHangs) {
  const std::wstring client = test_support::ExecutableFolder() + L"roster_client.exe";
  test_support::ChildProcess process(Quoted(client) + L" " + GetParam().arguments + L" " + Quoted(path_));
  ASSERT_TRUE(process.started());
  for (int showing = 0; showing < GetParam().showings; ++showing) {
    SCOPED_TRACE(testing::Message() << "showing " << showing + 1);
    AnswerDialog(process, &DialogWindow::accept);
  }
  ExpectEndsWith(process, 0);
}

const Ending kEndings[] = {
    {"FreeUnusedLibrariesAfterACall", L"free-unused", 2},
    {"UninitializeAfterTheLastReleaseAndCallAgain", L"uninitialize", 2},
    {"UninitializeWhileHoldingTheObject", L"uninitialize-holding", 1},
    {"ExitWithTheDialogLoaded", L"exit", 1},
};
INSTANTIATE_TEST_SUITE_P(Endings, ClientEnding, testing::ValuesIn(kEndings),
                         test_support::CaseName<Ending>);

// --- Several programs over one directory file ---

class SharedFile : public RosterProcessTest {
 protected:
  // A client whose Telephone Book is on view, showing `showings` times in all.
  std::unique_ptr<test_support::ChildProcess> StartClient(int showings) {
    auto client = std::make_unique<test_support::ChildProcess>(
        Quoted(test_support::ExecutableFolder() + L"roster_client.exe") + L" showings " + std::to_wstring(showings));
    EXPECT_TRUE(client->started());
    return client;
  }
  static DialogWindow DialogOf(const test_support::ChildProcess& client) {
    const DialogWindow dialog = DialogWindow::Await(client.id());
    EXPECT_TRUE(dialog) << "no Telephone Book came up";
    return dialog;
  }
  std::string FileWith(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> added) const {
    std::string file = directory_test::NumberedEntries(3);
    for (const auto& [name, number] : added) file += directory_test::EntryLine(name, number);
    return file;
  }
};

struct Timing {
  const char* name;
  // Which of the two adds first, or both at the same moment (-1).
  int first;
};

class TwoPrograms : public SharedFile, public testing::WithParamInterface<Timing> {};

// Each program shows the dialog over the file it read at its showing, then adds and accepts: the second
// addition keeps the first, and its dialog shows both.
TEST_P(TwoPrograms, AddingKeepEveryEntryOnceInTheOrderOfTheirAdditions) {
  const wchar_t* const names[] = {L"Carol", L"Dave"};
  const wchar_t* const numbers[] = {L"555-0101", L"555-0102"};
  const auto clients = std::array{StartClient(1), StartClient(1)};
  std::array<DialogWindow, 2> dialogs;
  for (int i = 0; i < 2; ++i) {
    dialogs[i] = DialogOf(*clients[i]);
    ASSERT_TRUE(dialogs[i]);
    ASSERT_TRUE(dialogs[i].StartEntry(names[i], numbers[i]));
  }
  if (GetParam().first >= 0) {
    ASSERT_TRUE(dialogs[GetParam().first].AddAndWait());
    ASSERT_TRUE(dialogs[1 - GetParam().first].AddAndWait());
  } else {
    std::latch barrier(2);
    std::array<bool, 2> added{};
    std::array<std::thread, 2> adders;
    for (int i = 0; i < 2; ++i) {
      adders[i] = std::thread([&, i] {
        barrier.arrive_and_wait();
        added[i] = dialogs[i].AddAndWait();
      });
    }
    for (std::thread& adder : adders) adder.join();
    ASSERT_TRUE(added[0] && added[1]);
  }
  // The second to add saved last: its list holds both new entries.
  const int second = dialogs[0].Now().max == 4 ? 0 : 1;
  const int first = 1 - second;
  EXPECT_EQ(dialogs[first].Now(), (DialogView{names[first], numbers[first], false, 3, 3}));
  EXPECT_EQ(dialogs[second].Now(), (DialogView{names[second], numbers[second], false, 4, 4}));
  ASSERT_TRUE(dialogs[second].Step(-1));
  EXPECT_EQ(dialogs[second].Name(), names[first]);
  if (GetParam().first >= 0) {
    EXPECT_EQ(first, GetParam().first);
  }
  EXPECT_EQ(directory_test::ReadBytes(path_),
            FileWith({{names[first], numbers[first]}, {names[second], numbers[second]}}));
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(dialogs[i].AcceptAndWait());
    ExpectEndsWith(*clients[i], 0);
  }
}

const Timing kTimings[] = {{"CarolFirst", 0}, {"DaveFirst", 1}, {"AtTheSameMoment", -1}};
INSTANTIATE_TEST_SUITE_P(Timings, TwoPrograms, testing::ValuesIn(kTimings), test_support::CaseName<Timing>);

TEST_F(SharedFile, ALineAnotherProgramAppendsWhileTheDialogIsOpenSurvivesTheNextAddAndIsShown) {
  const auto client = StartClient(1);
  const DialogWindow dialog = DialogOf(*client);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(directory_test::WriteBytes(path_, FileWith({{L"Zed", L"9"}})));
  ASSERT_TRUE(dialog.StartEntry(L"Ada", L"555-0100"));
  ASSERT_TRUE(dialog.AddAndWait());
  EXPECT_EQ(dialog.Now(), (DialogView{L"Ada", L"555-0100", false, 4, 4}));
  ASSERT_TRUE(dialog.Step(-1));
  EXPECT_EQ(dialog.Now(), (DialogView{L"Zed", L"9", false, 3, 4}));
  EXPECT_EQ(directory_test::ReadBytes(path_), FileWith({{L"Zed", L"9"}, {L"Ada", L"555-0100"}}));
  EXPECT_TRUE(dialog.AcceptAndWait());
  ExpectEndsWith(*client, 0);
}

// A program that keeps the library loaded, as the demo does, sees at its next showing what another
// program added since its first.
TEST_F(SharedFile, ALaterShowingShowsWhatAnotherProgramAddedSinceTheFirst) {
  const auto staying = StartClient(2);
  const DialogWindow first_showing = DialogOf(*staying);
  ASSERT_TRUE(first_showing);
  const auto other = StartClient(1);
  const DialogWindow adding = DialogOf(*other);
  ASSERT_TRUE(adding);
  ASSERT_TRUE(adding.StartEntry(L"Dave", L"555-0102"));
  ASSERT_TRUE(adding.AddAndWait());
  EXPECT_TRUE(adding.AcceptAndWait());
  ExpectEndsWith(*other, 0);

  ASSERT_TRUE(first_showing.Step(2));
  EXPECT_EQ(first_showing.Now(), Browsing(2, 3)) << "a showing reads the file only when it starts";
  // The click returns once the showing has ended; the client shows the same dialog again at once.
  EXPECT_TRUE(DialogWindow::Press(first_showing.accept()));
  const DialogWindow later_showing = DialogOf(*staying);
  ASSERT_TRUE(later_showing);
  EXPECT_EQ(later_showing.Now(), Browsing(2, 4));
  ASSERT_TRUE(later_showing.Step(1));
  EXPECT_EQ(later_showing.Now(), (DialogView{L"Dave", L"555-0102", false, 3, 3}));
  EXPECT_TRUE(later_showing.AcceptAndWait());
  ExpectEndsWith(*staying, 0);
}

// --- A script through the system's script host ---

class Script : public RosterProcessTest {
 protected:
  test_support::ChildProcess RunScript(const std::wstring& arguments) {
    const std::wstring script_path = test_support::Environment(L"ROSTER_TEST_SCRIPT");
    EXPECT_FALSE(script_path.empty());
    return test_support::ChildProcess(Quoted(test_support::SystemProgram(L"cscript.exe")) + L" //nologo " +
                                      Quoted(script_path) + L" " + arguments);
  }
};

TEST_F(Script, GetsTheAcceptedEntryBackByReferenceAndLeavesValuesAlone) {
  test_support::ChildProcess script = RunScript(L"accept " + Quoted(NameOf(1)) + L" " + Quoted(NumberOf(1)));
  ASSERT_TRUE(script.started());
  {
    SCOPED_TRACE("by reference");
    AnswerDialog(script, &DialogWindow::accept, [](const DialogWindow& dialog) {
      ASSERT_TRUE(dialog.ScrollDownTo(NameOf(1)));
    });
  }
  {
    SCOPED_TRACE("by value");
    AnswerDialog(script, &DialogWindow::accept);
  }
  {
    SCOPED_TRACE("cancelled");
    AnswerDialog(script, &DialogWindow::cancel);
  }
  ExpectEndsWith(script, 0);
}

// Every way a script may call GetEntry either works, handing back its result and what the call gives
// into the script's variables, or is refused before the dialog shows: none lets the person answer and
// then loses the answer. (Which argument a refusal names shows through IDispatch: see roster_com_tests.)
TEST_F(Script, EveryFormOfTheCallWorksOrIsRefusedBeforeTheDialogShows) {
  enum class Answer { kAccept, kCancel, kNone };
  struct Form {
    const char* form;
    Answer answer;
    std::wstring outcome;  // what the script writes: Err.Number|the result|name|number
  };
  const std::wstring chosen = L"String:" + NameOf(1) + L"|String:" + NumberOf(1);
  // Wine's script engine reports a refused argument as Type mismatch and a wrong count as its error 450.
  const std::wstring type_mismatch = L"13|Empty|";
  const std::wstring wrong_count = L"450|Empty|";
  const Form forms[] = {
      {"numbers by value", Answer::kAccept, L"0|Boolean:True|Integer:1|Integer:2"},
      {"Booleans by value", Answer::kAccept, L"0|Boolean:True|Boolean:True|Boolean:False"},
      {"a string and a number by value", Answer::kAccept, L"0|Boolean:True|String:" + NameOf(1) + L"|Integer:5"},
      {"variables never assigned", Answer::kAccept, L"0|Boolean:True|" + chosen},
      {"variables never assigned", Answer::kCancel, L"0|Boolean:False|Empty|Empty"},
      {"numbers by reference", Answer::kNone, type_mismatch + L"Integer:1|Integer:2"},
      {"Null", Answer::kNone, type_mismatch + L"Null|Null"},
      {"an array", Answer::kNone, type_mismatch + L"Array|String:"},
      {"an object", Answer::kNone, type_mismatch + L"Object|String:"},
      {"no argument", Answer::kNone, wrong_count + L"Empty|Empty"},
      {"three arguments", Answer::kNone, wrong_count + L"String:|String:"},
  };
  const std::wstring written =
      test_support::TemporaryFilesFolder() + L"roster_script_call_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  const test_support::ScopeExit remove([&] { DeleteFileW(written.c_str()); });
  for (const Form& call : forms) {
    SCOPED_TRACE(testing::Message() << call.form << (call.answer == Answer::kCancel ? ", cancelled" : ""));
    DeleteFileW(written.c_str());
    const std::wstring form(call.form, call.form + std::strlen(call.form));
    test_support::ChildProcess script = RunScript(L"call " + Quoted(form) + L" " + Quoted(written));
    ASSERT_TRUE(script.started());
    if (call.answer == Answer::kNone) {
      test_support::WaitUntil([&] { return script.ExitCode() != STILL_ACTIVE || DialogWindow::Find(script.id()); },
                              kExitLimit);
      EXPECT_FALSE(DialogWindow::Find(script.id())) << "the dialog came up";
    } else if (call.answer == Answer::kAccept) {
      AnswerDialog(script, &DialogWindow::accept,
                   [](const DialogWindow& dialog) { ASSERT_TRUE(dialog.ScrollDownTo(NameOf(1))); });
    } else {
      AnswerDialog(script, &DialogWindow::cancel);
    }
    ExpectEndsWith(script, 0);
    const std::optional<std::string> outcome = directory_test::ReadBytes(written);
    ASSERT_TRUE(outcome) << "the script wrote nothing";
    EXPECT_EQ(test_support::Utf8(std::wstring(outcome->begin(), outcome->end())), test_support::Utf8(call.outcome));
  }
}

TEST_F(Script, SeesTheFailuresNumberAndTextInItsErrorObject) {
  DeleteFileW(path_.c_str());
  test_support::ChildProcess script = RunScript(L"missing " + Quoted(path_));
  ASSERT_TRUE(script.started());
  ExpectEndsWith(script, 0);
  EXPECT_FALSE(DialogWindow::Find(script.id()));
}

// The sample script people copy, tools/get_entry.vbs, tells its three outcomes apart by its exit code and
// says what happened, a failure with its reason.
TEST_F(RosterProcessTest, TheSampleScriptTellsAcceptedCancelledAndFailedApart) {
  enum class Answer { kAccept, kCancel, kNone };
  enum class Before { kNothing, kFileRemoved, kUnregistered };
  struct Row {
    const char* what;
    Before before;
    Answer answer;
    DWORD exit_code;
    std::vector<std::wstring> said;  // parts of what the script prints
  };
  // In this order: each failure leaves its cause for the rows after it.
  const Row rows[] = {
      {"accepted", Before::kNothing, Answer::kAccept, 0, {L"Accepted: " + NameOf(0) + L", " + NumberOf(0) + L"\r\n"}},
      {"cancelled", Before::kNothing, Answer::kCancel, 1, {L"Cancelled.\r\n"}},
      {"the directory file missing", Before::kFileRemoved, Answer::kNone, 2,
       {L"Failed: GetEntry failed: ", path_, L"(0x80070002)"}},
      {"roster not registered", Before::kUnregistered, Answer::kNone, 2,
       {L"Failed: No Roster (is roster.dll registered?): ", L"(0x"}},
  };
  const test_support::ScratchFolder folder(L"sample_script");
  const std::wstring output = folder.path() + L"said.txt";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.before == Before::kFileRemoved) {
      ASSERT_TRUE(DeleteFileW(path_.c_str()));
    }
    if (row.before == Before::kUnregistered) {
      ASSERT_EQ(roster_test::CallExport("DllUnregisterServer"), S_OK);
    }
    test_support::ChildProcess script(Quoted(test_support::SystemProgram(L"cscript.exe")) + L" //nologo " +
                                          Quoted(test_support::Environment(L"SAMPLE_SCRIPT")),
                                      L"", -1, output);
    ASSERT_TRUE(script.started());
    if (row.answer == Answer::kAccept) AnswerDialog(script, &DialogWindow::accept);
    if (row.answer == Answer::kCancel) AnswerDialog(script, &DialogWindow::cancel);
    ExpectEndsWith(script, row.exit_code);
    EXPECT_FALSE(DialogWindow::Find(script.id()));
    const std::optional<std::string> bytes = directory_test::ReadBytes(output);
    ASSERT_TRUE(bytes) << "the script said nothing";
    const std::wstring said(bytes->begin(), bytes->end());
    for (const std::wstring& part : row.said) {
      EXPECT_NE(said.find(part), std::wstring::npos)
          << test_support::Utf8(said) << " does not hold " << test_support::Utf8(part);
    }
  }
}

}  // namespace
