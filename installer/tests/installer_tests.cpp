// The setup program as people and scripts use it: a silent install, a second one over it, the uninstall
// from the list of installed programs and from a script, and a setup whose component cannot be
// registered. The tests run in a prefix of their own (in_own_prefix.sh), so they may install for real.
#include <windows.h>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "child_process.h"
#include "com_apartment.h"
#include "environment.h"
#include "files.h"
#include "gui_driver.h"
#include "process_windows.h"
#include "product_on_machine.h"
#include "wait.h"

namespace installer_test {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::Environment;
using test_support::ReadBytes;
using test_support::WaitUntil;
using test_support::WriteBytes;

constexpr wchar_t kClassKey[] = L"CLSID\\{9E478F61-5583-11CF-A7B2-444553540000}";
constexpr wchar_t kInterfaceKey[] = L"Interface\\{9E478F60-5583-11CF-A7B2-444553540000}";
constexpr wchar_t kTypeLibraryPathKey[] = L"TypeLib\\{9E478F64-5583-11CF-A7B2-444553540000}\\1.0\\0\\win32";

// The built file that each installed one must equal.
const std::map<std::wstring, const wchar_t*> kBuiltFiles = {
    {L"helix.exe", L"BUILT_HELIX"}, {L"demo.exe", L"BUILT_DEMO"},
    {L"ringer.dll", L"BUILT_RINGER"}, {L"roster.dll", L"BUILT_ROSTER"}};

std::wstring Version() { return Environment(L"PRODUCT_VERSION"); }
std::wstring SetupCaption() { return std::wstring(kProductName) + L" " + Version() + L" Setup"; }

bool SamePath(const std::wstring& left, const std::wstring& right) {
  return CompareStringOrdinal(left.c_str(), -1, right.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::vector<std::wstring> InstalledNames() {
  std::vector<std::wstring> names = kProgramFiles;
  names.push_back(kUninstaller);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<DWORD> RunSetup(const std::wstring& arguments) {
  return RunToEnd(Quoted(Environment(L"SETUP_PROGRAM")) + arguments);
}

void ExpectFilesInstalled(const std::wstring& folder) {
  EXPECT_EQ(FolderContents(folder), InstalledNames());
  for (const auto& [name, built] : kBuiltFiles) {
    const auto installed = ReadBytes(folder + L"\\" + name);
    ASSERT_TRUE(installed) << "no " << name;
    EXPECT_TRUE(*installed == ReadBytes(Environment(built))) << name << " is not the built one";
  }
}

// Created by a process started in the test's own folder, through the registration alone.
void ExpectComponentRegistered(const std::wstring& folder) {
  const std::wstring library = folder + L"\\roster.dll";
  EXPECT_TRUE(SamePath(RegistryText(HKEY_CLASSES_ROOT, std::wstring(kClassKey) + L"\\InprocServer32").value_or(L""),
                       library));
  EXPECT_TRUE(SamePath(RegistryText(HKEY_CLASSES_ROOT, kTypeLibraryPathKey).value_or(L""), library));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kInterfaceKey));
  ChildProcess client(Quoted(Environment(L"ROSTER_CLIENT")) + L" " + Quoted(library), test_support::ExecutableFolder());
  ASSERT_TRUE(client.WaitForExit(60s));
  EXPECT_EQ(client.ExitCode(), 0u) << "installed_roster_client could not create RosterLib.Roster from " << library;
}

void ExpectLinksTo(const std::wstring& folder) {
  for (const std::wstring program : {L"helix", L"demo"}) {
    const auto link = ReadLink(StartMenuFolder() + L"\\" + program + L".lnk");
    ASSERT_TRUE(link) << "no Start-menu entry for " << program;
    EXPECT_TRUE(SamePath(link->target, folder + L"\\" + program + L".exe")) << link->target;
    EXPECT_TRUE(SamePath(link->folder, folder)) << link->folder;
  }
  EXPECT_EQ(FolderContents(StartMenuFolder()), (std::vector<std::wstring>{L"demo.lnk", L"helix.lnk"}));
}

void ExpectOneUninstallEntryFor(const std::wstring& folder) {
  EXPECT_EQ(UninstallEntriesNamed(kProductName), std::vector<std::wstring>{kUninstallKey});
  EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion"), Version());
  EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, L"Publisher"),
            VersionString(folder + L"\\demo.exe", L"CompanyName"));
  EXPECT_TRUE(SamePath(RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation").value_or(L""), folder));
  EXPECT_TRUE(SamePath(RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString").value_or(L""),
                       Quoted(folder + L"\\" + kUninstaller)));
  // "file,index"
  const std::wstring icon = RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayIcon").value_or(L"");
  const std::wstring icon_file = icon.substr(0, icon.rfind(L','));
  EXPECT_TRUE(SamePath(icon_file.substr(0, folder.size() + 1), folder + L"\\")) << icon;
  EXPECT_GT(IconCount(icon_file), 0u) << icon;
}

void ExpectInstalledIn(const std::wstring& folder) {
  ASSERT_NO_FATAL_FAILURE(ExpectFilesInstalled(folder));
  ASSERT_NO_FATAL_FAILURE(ExpectComponentRegistered(folder));
  ASSERT_NO_FATAL_FAILURE(ExpectLinksTo(folder));
  ExpectOneUninstallEntryFor(folder);
}

// The version the setup shows and writes is the one in the programs' resources.
void ExpectTheBuildsVersion(const std::wstring& folder) {
  ASSERT_FALSE(Version().empty());
  EXPECT_EQ(VersionString(Environment(L"SETUP_PROGRAM"), L"ProductVersion"), Version());
  EXPECT_EQ(VersionString(folder + L"\\demo.exe", L"ProductVersion"), Version());
  EXPECT_EQ(VersionString(folder + L"\\roster.dll", L"ProductVersion"), Version());
  const auto helix = FixedVersion(folder + L"\\helix.exe");
  ASSERT_TRUE(helix);
  EXPECT_EQ(RegistryNumber(HKEY_LOCAL_MACHINE, kUninstallKey, L"VersionMajor"), HIWORD(helix->dwProductVersionMS));
  EXPECT_EQ(RegistryNumber(HKEY_LOCAL_MACHINE, kUninstallKey, L"VersionMinor"), LOWORD(helix->dwProductVersionMS));
}

// Started as their Start-menu entries start them, each shows its window.
void ExpectProgramsStartFromTheirLinks() {
  for (const auto& [program, title] : {std::pair{L"helix", L"Untitled - helix"}, std::pair{L"demo", L"Form1"}}) {
    const auto link = ReadLink(StartMenuFolder() + L"\\" + program + L".lnk");
    ASSERT_TRUE(link);
    ChildProcess running(Quoted(link->target), link->folder);
    ASSERT_TRUE(running.started()) << link->target;
    EXPECT_TRUE(running.WaitForWindow(title, nullptr, 60s)) << program << " showed no \"" << title << "\" window";
  }
}

void ExpectNothingOfTheProduct(const std::wstring& folder) {
  EXPECT_EQ(ComponentKeys(), std::vector<std::wstring>{});
  EXPECT_EQ(UninstallEntriesNamed(kProductName), std::vector<std::wstring>{});
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_FALSE(FolderExists(StartMenuFolder()));
  for (const std::wstring& name : kProgramFiles) EXPECT_FALSE(FileExists(folder + L"\\" + name)) << name;
}

class Installer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(apartment_.result()));
    // The prefix is a copy of the suite's, taken while other tests may have had the build's roster.dll
    // registered there.
    for (const std::wstring& key : ComponentKeys()) RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    ASSERT_NO_FATAL_FAILURE(ExpectNothingOfTheProduct(DefaultInstallFolder()));
    ASSERT_FALSE(FolderExists(DefaultInstallFolder()));
  }

  ComApartment apartment_{COINIT_APARTMENTTHREADED};
};

TEST_F(Installer, InstallsUpgradesInPlaceAndUninstallsSilently) {
  const std::wstring folder = DefaultInstallFolder();
  {
    SCOPED_TRACE("a silent install");
    ASSERT_EQ(RunSetup(L" /S"), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalledIn(folder));
    ASSERT_NO_FATAL_FAILURE(ExpectTheBuildsVersion(folder));
    ASSERT_NO_FATAL_FAILURE(ExpectProgramsStartFromTheirLinks());
  }
  {
    SCOPED_TRACE("a second silent install over the first, after a file and the identifier were damaged");
    ASSERT_TRUE(WriteBytes(folder + L"\\demo.exe", "not the demo"));
    ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, L"RosterLib.Roster"), ERROR_SUCCESS);
    ASSERT_EQ(RunSetup(L" /S"), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalledIn(folder));
  }
  const std::wstring users_file = folder + L"\\my notes.txt";
  {
    SCOPED_TRACE("a silent uninstall as the list of installed programs starts it, with a file of the user's");
    ASSERT_TRUE(WriteBytes(users_file, "mine"));
    const auto command = RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, L"QuietUninstallString");
    ASSERT_TRUE(command);
    ASSERT_EQ(RunWithChildrenToEnd(*command), 0u);
    ExpectNothingOfTheProduct(folder);
    EXPECT_EQ(FolderContents(folder), std::vector<std::wstring>{L"my notes.txt"});
    ASSERT_TRUE(DeleteFileW(users_file.c_str()) && RemoveDirectoryW(folder.c_str()));
  }
  const std::wstring chosen = ProgramFilesFolder() + L"\\Telephony Elsewhere";
  {
    SCOPED_TRACE("a silent install into a folder of the user's choice, and the setup run again");
    ASSERT_EQ(RunSetup(L" /S /D=" + chosen), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalledIn(chosen));
    ASSERT_EQ(RunSetup(L" /S"), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalledIn(chosen));
    EXPECT_FALSE(FolderExists(folder));
  }
  {
    SCOPED_TRACE("a script's silent uninstall, which runs in place with _?= and is waited for");
    ASSERT_EQ(RunToEnd(Quoted(chosen + L"\\" + kUninstaller) + L" /S _?=" + chosen), 0u);
    ExpectNothingOfTheProduct(chosen);
    // Running, it could not delete itself; the script removes it and the folder afterwards.
    EXPECT_EQ(FolderContents(chosen), std::vector<std::wstring>{kUninstaller});
    EXPECT_TRUE(DeleteFileW((chosen + L"\\" + kUninstaller).c_str()) && RemoveDirectoryW(chosen.c_str()));
  }
}

TEST_F(Installer, AFailedRegistrationIsReportedAndLeavesNothingBehind) {
  const std::wstring folder = DefaultInstallFolder();
  const std::wstring setup = Quoted(Environment(L"BROKEN_SETUP_PROGRAM"));
  {
    SCOPED_TRACE("silent: the exit code");
    EXPECT_EQ(RunToEnd(setup + L" /S"), 2u);
    ExpectNothingOfTheProduct(folder);
    EXPECT_FALSE(FolderExists(folder));
  }
  {
    SCOPED_TRACE("with its pages: a message, then the exit code");
    ChildProcess running(setup);
    const HWND wizard = running.WaitForWindow(SetupCaption() + L": Installation Folder", nullptr, 60s);
    ASSERT_TRUE(wizard);
    const HWND next = GetDlgItem(wizard, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(next) != FALSE; }));
    PostMessageW(next, BM_CLICK, 0, 0);
    const HWND box = running.WaitForWindow(SetupCaption(), L"#32770", 60s);
    ASSERT_TRUE(box);
    EXPECT_NE(test_support::MessageBoxText(box).find(L"could not register roster.dll"), std::wstring::npos)
        << test_support::MessageBoxText(box);
    test_support::AnswerMessageBox(box, IDOK);
    // The last page says so in its title and leaves only Cancel to press.
    const std::wstring failed = SetupCaption() + L": Installation Failed";
    ASSERT_TRUE(WaitUntil([&] { return test_support::WindowText(wizard) == failed; })) << test_support::WindowText(wizard);
    const HWND cancel = GetDlgItem(wizard, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(cancel) != FALSE; }));
    PostMessageW(cancel, BM_CLICK, 0, 0);
    ASSERT_TRUE(running.WaitForExit(60s));
    EXPECT_EQ(running.ExitCode(), 2u);
    ExpectNothingOfTheProduct(folder);
    EXPECT_FALSE(FolderExists(folder));
  }
}

TEST_F(Installer, AnUninstallThatCannotUnregisterTheComponentSaysSoAndRemovesTheRest) {
  const std::wstring folder = DefaultInstallFolder();
  ASSERT_EQ(RunSetup(L" /S"), 0u);
  ASSERT_TRUE(DeleteFileW((folder + L"\\roster.dll").c_str()));
  EXPECT_EQ(RunToEnd(Quoted(folder + L"\\" + kUninstaller) + L" /S _?=" + folder), 2u);
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_FALSE(FolderExists(StartMenuFolder()));
  EXPECT_EQ(FolderContents(folder), std::vector<std::wstring>{kUninstaller});
  EXPECT_TRUE(DeleteFileW((folder + L"\\" + kUninstaller).c_str()) && RemoveDirectoryW(folder.c_str()));
}

}  // namespace
}  // namespace installer_test
