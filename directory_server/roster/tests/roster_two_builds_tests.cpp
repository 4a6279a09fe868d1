// Both builds of roster.dll registered in one 64-bit prefix, as a 64-bit machine holds them: a script
// client of each architecture, of Roster in VBScript and of Directory in JScript, gets its entry from the
// library of its own architecture, unregistering either build leaves the other's clients working, and
// unregistering both leaves nothing in either view.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "case_name.h"
#include "child_process.h"
#include "directory_setting_owner.h"
#include "directory_test_files.h"
#include "environment.h"
#include "files.h"
#include "registry_values.h"
#include "roster_registry.h"
#include "roster_test_support.h"
#include "telephone_book_window.h"
#include "utf8.h"

namespace {

using directory_test::NameOf;
using directory_test::NumberOf;
using roster_test::DialogWindow;
using test_support::ChildProcess;
using test_support::Quoted;
using test_support::SamePath;
using test_support::Utf8;

constexpr std::chrono::seconds kExitLimit{60};
// The script's code for a class it could not create.
constexpr DWORD kNoRoster = 10;

// One build as its clients meet it: its library, its registry, and the system folder whose regsvr32 and
// cscript are of its architecture.
struct Build {
  const roster_test::BuildRegistry& registry;
  std::wstring library;
  std::wstring system_folder;
};

std::wstring Folder(UINT(WINAPI* system_folder)(LPWSTR, UINT)) {
  wchar_t folder[MAX_PATH];
  const UINT length = system_folder(folder, MAX_PATH);
  return std::wstring(folder, length) + L"\\";
}

const Build& X64() {
  static const Build build{roster_test::kX64Build, roster_test::RosterPath(), Folder(GetSystemDirectoryW)};
  return build;
}

const Build& X86() {
  static const Build build{roster_test::kX86Build,
                           roster_test::FullPath(test_support::Environment(L"X86_ROSTER_DLL")),
                           Folder(GetSystemWow64DirectoryW)};
  return build;
}

// Registers (or unregisters) `build` with the regsvr32 of its architecture; its exit code.
DWORD Regsvr32(const Build& build, bool registering) {
  ChildProcess regsvr32(Quoted(build.system_folder + L"regsvr32.exe") + (registering ? L" /s " : L" /u /s ") +
                        Quoted(build.library));
  if (!regsvr32.started()) {
    ADD_FAILURE() << build.registry.name << " regsvr32 cannot be started";
    return static_cast<DWORD>(-1);
  }
  EXPECT_TRUE(regsvr32.WaitForExit(kExitLimit)) << build.registry.name << " regsvr32 hangs";
  return regsvr32.ExitCode();
}

class TwoBuilds : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_support::Exists(X86().library)) << "no x86 build's library at " << Utf8(X86().library);
    ASSERT_TRUE(directory_test::WriteBytes(path_, directory_test::NumberedEntries(3)));
    // Whatever an earlier run left goes first, and whatever the unregistrations leave goes at the end.
    roster_test::RemoveAnyRegistration();
    for (const Build* build : {&X64(), &X86()})
      ASSERT_EQ(Regsvr32(*build, true), 0u) << build->registry.name << " registration";
  }
  void TearDown() override {
    for (const Build* build : {&X64(), &X86()})
      EXPECT_EQ(Regsvr32(*build, false), 0u) << build->registry.name << " unregistration";
    roster_test::RemoveAnyRegistration();
    DeleteFileW(path_.c_str());
    DeleteFileW(answers_.c_str());
  }

  // The Telephone Book that `client` shows, which must come from `build`'s own library.
  static DialogWindow AwaitDialogOfOwnLibrary(const ChildProcess& client, const Build& build) {
    const DialogWindow dialog = DialogWindow::Await(client.id());
    EXPECT_TRUE(dialog) << "no Telephone Book came up";
    const std::vector<std::wstring> loaded = client.ModulePaths(L"roster.dll");
    EXPECT_TRUE(loaded.size() == 1 && SamePath(loaded.front(), build.library))
        << "the client loaded " << (loaded.empty() ? "no roster.dll" : Utf8(loaded.front()));
    return dialog;
  }

  // The script client of `build`'s architecture, which must get `name` and `number` from its one call.
  static std::unique_ptr<ChildProcess> StartClient(const Build& build, const std::wstring& name,
                                                   const std::wstring& number) {
    const std::wstring script(test_support::Environment(L"ROSTER_TEST_SCRIPT"));
    return std::make_unique<ChildProcess>(Quoted(build.system_folder + L"cscript.exe") + L" //nologo " +
                                          Quoted(script) + L" once " + Quoted(name) + L" " + Quoted(number));
  }

  // Runs the script client of `build`'s architecture. With the class registered it must show the
  // Telephone Book from `build`'s own library, and get the entry on view when it is accepted; without,
  // it must fail to create the class.
  void ExpectClient(const Build& build, bool registered) {
    SCOPED_TRACE(build.registry.name);
    const std::unique_ptr<ChildProcess> started = StartClient(build, NameOf(0), NumberOf(0));
    ChildProcess& client = *started;
    ASSERT_TRUE(client.started());
    if (registered) {
      const DialogWindow dialog = AwaitDialogOfOwnLibrary(client, build);
      ASSERT_TRUE(dialog);
      const std::optional<std::wstring> server =
          test_support::RegistryText(HKEY_CLASSES_ROOT, roster_test::ClassKey() + L"\\InprocServer32", nullptr,
                                   build.registry.view);
      EXPECT_TRUE(server && SamePath(*server, build.library)) << "its view names " << Utf8(server.value_or(L""));
      EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
    }
    ASSERT_TRUE(client.WaitForExit(kExitLimit)) << "the client hangs";
    EXPECT_EQ(client.ExitCode(), registered ? 0u : kNoRoster);
  }

  // The same through Directory's Choose, from a JScript client, which gets the entry as an object.
  void ExpectDirectoryClient(const Build& build, bool registered) {
    SCOPED_TRACE(build.registry.name);
    DeleteFileW(answers_.c_str());
    ChildProcess client(Quoted(build.system_folder + L"cscript.exe") + L" //nologo " +
                        Quoted(test_support::Environment(L"DIRECTORY_TEST_JS")) + L" " + Quoted(answers_) + L" choose");
    ASSERT_TRUE(client.started());
    if (registered) {
      const DialogWindow dialog = AwaitDialogOfOwnLibrary(client, build);
      ASSERT_TRUE(dialog);
      EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
    }
    ASSERT_TRUE(client.WaitForExit(kExitLimit)) << "the client hangs";
    const std::optional<std::string> bytes = directory_test::ReadBytes(answers_);
    ASSERT_TRUE(bytes && bytes->size() >= 2) << "the client wrote nothing";
    // UTF-16 after its mark.
    const std::wstring answer(reinterpret_cast<const wchar_t*>(bytes->data()) + 1, bytes->size() / 2 - 1);
    if (registered) {
      EXPECT_EQ(Utf8(answer), Utf8(NameOf(0) + L"|" + NumberOf(0)));
    } else {
      EXPECT_EQ(answer.rfind(L"error ", 0), 0u) << "created a Directory: " << Utf8(answer);
    }
  }

  const std::wstring path_ =
      test_support::TemporaryFilesFolder() + L"roster_two_builds_" + std::to_wstring(GetCurrentProcessId()) + L".dat";
  const std::wstring answers_ = test_support::TemporaryFilesFolder() + L"roster_two_builds_answers_" +
                                std::to_wstring(GetCurrentProcessId()) + L".txt";
  directory_test::DirectorySetting setting_{path_};
};

struct Situation {
  const char* name;
  bool x64_registered;
  bool x86_registered;
};
using test_support::PrintTo;

class ClientsOfTwoBuilds : public TwoBuilds, public testing::WithParamInterface<Situation> {};

TEST_P(ClientsOfTwoBuilds, EachGetsItsEntryFromTheLibraryOfItsOwnArchitecture) {
  const Situation& situation = GetParam();
  if (!situation.x64_registered) {
    ASSERT_EQ(Regsvr32(X64(), false), 0u);
  }
  if (!situation.x86_registered) {
    ASSERT_EQ(Regsvr32(X86(), false), 0u);
  }
  ExpectClient(X64(), situation.x64_registered);
  ExpectClient(X86(), situation.x86_registered);
  ExpectDirectoryClient(X64(), situation.x64_registered);
  ExpectDirectoryClient(X86(), situation.x86_registered);
}

const Situation kSituations[] = {
    {"BothRegistered", true, true},
    {"X64Unregistered", false, true},
    {"X86Unregistered", true, false},
};
INSTANTIATE_TEST_SUITE_P(Registered, ClientsOfTwoBuilds, testing::ValuesIn(kSituations),
                         test_support::CaseName<Situation>);

// The x64 and the x86 client open at once over one file, as the demo of each build may be: the entry the
// second adds joins the one the first added, and each accepts its own.
TEST_F(TwoBuilds, ClientsOfBothArchitecturesAddingToOneFileKeepBothEntries) {
  const auto x64 = StartClient(X64(), L"Carol", L"555-0101");
  const auto x86 = StartClient(X86(), L"Dave", L"555-0102");
  ASSERT_TRUE(x64->started() && x86->started());
  const DialogWindow x64_dialog = DialogWindow::Await(x64->id());
  const DialogWindow x86_dialog = DialogWindow::Await(x86->id());
  ASSERT_TRUE(x64_dialog && x86_dialog) << "no Telephone Book came up";
  ASSERT_TRUE(x64_dialog.StartEntry(L"Carol", L"555-0101"));
  ASSERT_TRUE(x86_dialog.StartEntry(L"Dave", L"555-0102"));
  ASSERT_TRUE(x64_dialog.AddAndWait());
  ASSERT_TRUE(x86_dialog.AddAndWait());
  EXPECT_EQ(x86_dialog.Now().max, 4) << "the x86 dialog does not show the entry the x64 one added";
  EXPECT_EQ(directory_test::ReadBytes(path_), directory_test::NumberedEntries(3) +
                                                  directory_test::EntryLine(L"Carol", L"555-0101") +
                                                  directory_test::EntryLine(L"Dave", L"555-0102"));
  for (const auto& [client, dialog] : {std::pair{x64.get(), &x64_dialog}, std::pair{x86.get(), &x86_dialog}}) {
    EXPECT_TRUE(dialog->AcceptAndWait());
    ASSERT_TRUE(client->WaitForExit(kExitLimit)) << "a client hangs";
    EXPECT_EQ(client->ExitCode(), 0u);
  }
}

struct Order {
  const char* name;
  const Build& (*first)();
  const Build& (*second)();
};

class UnregistrationOfTwoBuilds : public TwoBuilds, public testing::WithParamInterface<Order> {};

TEST_P(UnregistrationOfTwoBuilds, LeavesTheOtherWholeAndAfterBothNothingInEitherView) {
  const Build& first = GetParam().first();
  const Build& second = GetParam().second();
  ASSERT_EQ(Regsvr32(first, false), 0u);
  roster_test::ExpectRegisteredEntries(second.registry, second.library);
  ASSERT_EQ(Regsvr32(second, false), 0u);
  roster_test::ExpectNoKeysInEitherView();
}

const Order kOrders[] = {{"X64First", X64, X86}, {"X86First", X86, X64}};
INSTANTIATE_TEST_SUITE_P(InEitherOrder, UnregistrationOfTwoBuilds, testing::ValuesIn(kOrders),
                         test_support::CaseName<Order>);

}  // namespace
