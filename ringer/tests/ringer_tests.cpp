// The stand-in ringer.dll as the demo meets it: one undecorated export with the callee removing the
// arguments, calls with null and empty texts, and the message box of a call that cannot be placed.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "environment.h"
#include "gui_driver.h"
#include "library_withheld.h"
#include "process_windows.h"
#include "loaded_library.h"
#include "pe_file.h"
#include "process_resources.h"
#include "utf8.h"
#include "wait.h"

namespace {

using namespace std::chrono_literals;
using test_support::Environment;
using test_support::Quoted;

std::wstring RingerPath() { return Environment(L"RINGER_DLL"); }

// The names a PE file exports, read from its export directory.
std::vector<std::string> ExportedNames(const test_support::PeFile& file) {
  const std::optional<test_support::PeExports> exports = file.Exports();
  std::vector<std::string> names;
  if (exports) {
    for (const test_support::PeExport& entry : exports->named) names.push_back(entry.name);
  }
  return names;
}

using DialPhoneRoutine = SHORT(WINAPI*)(LPSTR, LPSTR);

#ifndef _WIN64
// Calls `routine(name, number)` with the two arguments pushed as a stdcall caller pushes them and
// returns how many bytes of them the callee left on the stack: 0 when it removed both.
extern "C" __attribute__((naked)) int BytesLeftByCallee(void* /*routine*/, LPSTR /*name*/, LPSTR /*number*/) {
  asm("push %esi\n\t"
      "mov %esp, %esi\n\t"
      "push 16(%esi)\n\t"
      "push 12(%esi)\n\t"
      "call *8(%esi)\n\t"
      "mov %esi, %eax\n\t"
      "sub %esp, %eax\n\t"
      "mov %esi, %esp\n\t"
      "pop %esi\n\t"
      "ret");
}
#endif

// Counts the dialog boxes the test's thread opens and closes each at once, so that an unexpected
// message box fails the test instead of waiting for a person.
class BoxGuard {
 public:
  BoxGuard() { hook_ = SetWindowsHookExW(WH_CBT, &Watch, nullptr, GetCurrentThreadId()); }
  ~BoxGuard() { UnhookWindowsHookEx(hook_); }
  static int boxes() { return boxes_; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE) {
      HWND window = reinterpret_cast<HWND>(wparam);
      wchar_t class_name[16] = L"";
      GetClassNameW(window, class_name, 16);
      if (std::wstring(class_name) == L"#32770") {
        ++boxes_;
        PostMessageW(window, WM_COMMAND, IDOK, 0);
      }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  HHOOK hook_ = nullptr;
  static inline int boxes_ = 0;
};

TEST(RingerExports, OneRoutineNamedDialPhoneWithoutDecoration) {
  const test_support::PeFile file(RingerPath());
  ASSERT_TRUE(file.valid()) << "no ringer.dll at " << test_support::Utf8(RingerPath());
  EXPECT_TRUE(file.library());
  EXPECT_EQ(ExportedNames(file), std::vector<std::string>{"DialPhone"});
}

class RingerCall : public testing::Test {
 protected:
  void SetUp() override {
    ringer_ = LoadedLibrary(RingerPath().c_str(), LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_TRUE(ringer_);
    dial_ = reinterpret_cast<void*>(ringer_.Export<SHORT WINAPI(LPSTR, LPSTR)>("DialPhone"));
    ASSERT_NE(dial_, nullptr);
  }
  LoadedLibrary ringer_;
  void* dial_ = nullptr;
};

TEST_F(RingerCall, ReturnsWithTheArgumentsRemovedForNullEmptyAndOrdinaryTexts) {
  char empty_name[] = "";
  char empty_number[] = "";
  char name[] = "Ann \xE9lise";
  char number[] = "555-0100";
  struct Row {
    LPSTR name;
    LPSTR number;
  };
  const Row rows[] = {{nullptr, nullptr}, {empty_name, empty_number}, {nullptr, number}, {name, nullptr},
                      {name, empty_number}, {name, number}};
  BoxGuard guard;
  const int boxes_before = BoxGuard::boxes();
  // No SCOPED_TRACE in a test this short: GoogleTest starts a thread for it, and Wine 8 can crash when
  // a process ends while a thread of its is still starting.
  for (const Row& row : rows) {
    const auto row_text = [&] {
      return testing::Message() << "name " << (row.name ? row.name : "(null)") << ", number "
                                << (row.number ? row.number : "(null)");
    };
#ifdef _WIN64
    // x64 has one calling convention, in which the caller owns the stack: the plain call, taken by the
    // telephony request, is all there is to check.
    EXPECT_EQ(reinterpret_cast<DialPhoneRoutine>(dial_)(row.name, row.number), 0) << row_text();
#else
    EXPECT_EQ(BytesLeftByCallee(dial_, row.name, row.number), 0) << row_text();
#endif
  }
  // Under Wine the telephony request is taken (0), so no call here ends in a message box.
  EXPECT_EQ(BoxGuard::boxes(), boxes_before);
  EXPECT_EQ(reinterpret_cast<DialPhoneRoutine>(dial_)(name, number), 0);
}

// A host that loads the dialer for a call and frees it afterwards, as often as it places calls: each
// load, call and unload gives back what it took.
TEST(RingerReloads, EachLoadCallAndUnloadGivesBackItsSlotsHandlesAndHeap) {
  char name[] = "Ann";
  char number[] = "555-0100";
  const auto cycle = [&] {
    const LoadedLibrary ringer(RingerPath().c_str(), LOAD_WITH_ALTERED_SEARCH_PATH);
    auto* const dial = ringer.Export<SHORT WINAPI(LPSTR, LPSTR)>("DialPhone");
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(dial(name, number), 0);
  };
  EXPECT_TRUE(test_support::GiveBackWhatTheyTake(cycle, {10, 200, 256}));
}

TEST(RingerFailure, WithoutTheTelephonyLibraryItNamesTheNumberAndThePartyInAMessageBox) {
  const test_support::LibraryWithheldFrom withheld(L"ringer_caller.exe", L"tapi32");
  ASSERT_TRUE(withheld.created());
  struct Row {
    std::wstring name;
    std::wstring number;
    std::wstring party_shown;
    std::wstring number_shown;
  };
  const Row rows[] = {{L"Zo\u00e9 M\u00fcller", L"555-0100", L"Zo\u00e9 M\u00fcller", L"555-0100"},
                      {L"(null)", L"555-0101", L"(no name)", L"555-0101"},
                      {L"Bea", L"", L"Bea", L"(no number)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "number " << test_support::Utf8(row.number));
    test_support::ChildProcess caller(Quoted(Environment(L"RINGER_CALLER")) + L" " + Quoted(RingerPath()) + L" " +
                                      Quoted(row.name) + L" " + Quoted(row.number));
    ASSERT_TRUE(caller.started());
    HWND box = nullptr;
    ASSERT_TRUE(test_support::WaitUntil(
        [&] { return (box = test_support::FindProcessWindow(caller.id(), L"ringer", L"#32770")) != nullptr; }))
        << "no message box; the caller exited with " << static_cast<int>(caller.ExitCode());
    const std::wstring text = test_support::MessageBoxText(box);
    EXPECT_EQ(text, L"The call to " + row.party_shown + L" at " + row.number_shown +
                        L" could not be placed.\n\nThe telephony library (tapi32.dll) is not available on this "
                        L"computer.");
    // Until the person answers, the call does not return.
    EXPECT_FALSE(caller.WaitForExit(200ms));
    test_support::AnswerMessageBox(box, IDOK);
    ASSERT_TRUE(caller.WaitForExit(10s));
    EXPECT_EQ(static_cast<int>(caller.ExitCode()), -16) << "TAPIERR_REQUESTFAILED";
  }
}

}  // namespace
