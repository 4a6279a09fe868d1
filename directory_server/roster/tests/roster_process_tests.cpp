// roster.dll in processes of their own, driven from outside through the dialog's buttons: a small client
// that ends in the ways real clients do with the dialog still loaded, and a script run by the system's
// script host.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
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
    std::wstring said;     // a part of Err.Description, when the refusal gives one of its own
  };
  const std::wstring chosen = L"String:" + NameOf(1) + L"|String:" + NumberOf(1);
  // Wine's script engine reports an argument of the wrong type as Type mismatch (13) and a left-out one
  // (DISP_E_PARAMNOTFOUND) as its error 448; a wrong count comes back as the library's own exception.
  const std::wstring type_mismatch = L"13|Empty|";
  const std::wstring wrong_count = std::to_wstring(DISP_E_BADPARAMCOUNT) + L"|Empty|";
  const Form forms[] = {
      {"numbers by value", Answer::kAccept, L"0|Boolean:True|Integer:1|Integer:2", L""},
      {"Booleans by value", Answer::kAccept, L"0|Boolean:True|Boolean:True|Boolean:False", L""},
      {"a string and a number by value", Answer::kAccept, L"0|Boolean:True|String:" + NameOf(1) + L"|Integer:5", L""},
      {"variables never assigned", Answer::kAccept, L"0|Boolean:True|" + chosen, L""},
      {"variables never assigned", Answer::kCancel, L"0|Boolean:False|Empty|Empty", L""},
      // One variable for both ends with the number, as through the function table.
      {"one variable never assigned for both", Answer::kAccept, L"0|Boolean:True|String:" + NumberOf(1) + L"|Empty",
       L""},
      {"one variable holding a string for both", Answer::kAccept,
       L"0|Boolean:True|String:" + NumberOf(1) + L"|Empty", L""},
      {"numbers by reference", Answer::kNone, type_mismatch + L"Integer:1|Integer:2", L""},
      {"Null", Answer::kNone, type_mismatch + L"Null|Null", L""},
      {"an array", Answer::kNone, type_mismatch + L"Array|String:", L""},
      {"an object", Answer::kNone, type_mismatch + L"Object|String:", L""},
      {"the name left out", Answer::kNone, L"448|Empty|Empty|String:", L""},
      {"no argument", Answer::kNone, wrong_count + L"Empty|Empty", L"takes two arguments"},
      {"three arguments", Answer::kNone, wrong_count + L"String:|String:", L"passed 3"},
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
    const std::optional<std::string> written_bytes = directory_test::ReadBytes(written);
    ASSERT_TRUE(written_bytes) << "the script wrote nothing";
    const std::string text(*written_bytes);
    const size_t line_end = text.find("\r\n");
    ASSERT_NE(line_end, std::string::npos) << text;
    EXPECT_EQ(text.substr(0, line_end), test_support::Utf8(call.outcome));
    const std::string description = text.substr(line_end + 2);
    EXPECT_NE(description.find(test_support::Utf8(call.said)), std::string::npos) << description;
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
