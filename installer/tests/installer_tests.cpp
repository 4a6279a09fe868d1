// The setup program as people and scripts use it: a silent install, a second one over it, the uninstall
// from the list of installed programs and from a script, a setup whose component cannot be registered,
// the first call after a fresh install, and, for the x64 build, the support for 32-bit clients and
// either setup run over the other's copy. The tests run in a prefix of their own (tests/in_own_prefix.sh),
// so they may install for real.
#include <windows.h>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "child_process.h"
#include "com_apartment.h"
#include "directory_setting_owner.h"
#include "environment.h"
#include "files.h"
#include "gui_driver.h"
#include "library_withheld.h"
#include "process_windows.h"
#include "product_on_machine.h"
#include "registry_key.h"
#include "registry_values.h"
#include "roster_registry.h"
#include "roster_test_support.h"
#include "setup_pages.h"
#include "telephone_book_window.h"
#include "version_block.h"
#include "wait.h"

namespace installer_test {
namespace {

using namespace std::chrono_literals;
using roster_test::DialogWindow;
using test_support::ChildProcess;
using test_support::Environment;
using test_support::Quoted;
using test_support::RegistryKeyExists;
using test_support::RegistryNumber;
using test_support::RegistryText;
using test_support::ReadBytes;
using test_support::SamePath;
using test_support::SystemFolder;
using test_support::VersionBlock;
using test_support::WaitUntil;
using test_support::WriteBytes;

std::wstring ClassKey() { return L"CLSID\\" + roster_test::Text(roster_test::kClassId); }

// This build's setup carries the x86 roster.dll for 32-bit clients beside its own programs.
constexpr bool kSetupFor64BitWindows = sizeof(void*) == 8;

// A build whose files a copy of the product holds.
struct Build {
  // Ends the names of the environment variables that name its built files.
  const wchar_t* variable_suffix;
  // How its roster.dll's registration stands in the registry.
  const roster_test::BuildRegistry* registry;
};
constexpr Build kThisBuild{L"", &roster_test::kOwnBuild};
constexpr Build kX86Build{L"_X86", &roster_test::kX86Build};

std::wstring BuiltFile(const Build& build, const wchar_t* variable) {
  return Environment((std::wstring(variable) + build.variable_suffix).c_str());
}

// The built file that each installed one must equal.
const std::map<std::wstring, const wchar_t*> kBuiltFiles = {
    {L"helix.exe", L"BUILT_HELIX"}, {L"demo.exe", L"BUILT_DEMO"},
    {L"ringer.dll", L"BUILT_RINGER"}, {L"roster.dll", L"BUILT_ROSTER"}};

// The copy of the product a test expects: its programs' folder and build, and the folder of its x86
// roster.dll for 32-bit clients when it has one.
struct Copy {
  std::wstring programs;
  const Build* build;
  std::optional<std::wstring> x86_support;
};

bool HostRunsX86() { return Environment(L"HOST_RUNS_X86") == L"ON"; }

// The x64 setup's support for 32-bit clients needs the 32-bit regsvr32, which a machine that executes
// no 32-bit code cannot run: there the tests leave it out.
bool InstallsX86Support() { return kSetupFor64BitWindows && HostRunsX86(); }
std::wstring InstallOptions() { return kSetupFor64BitWindows && !HostRunsX86() ? L" /NoX86" : L""; }

// The copy this build's setup makes in `folder` with the options above.
Copy ThisBuildsCopy(const std::wstring& folder) {
  return {folder, &kThisBuild, InstallsX86Support() ? std::optional(X86SupportFolder()) : std::nullopt};
}

std::wstring Version() { return Environment(L"PRODUCT_VERSION"); }
std::wstring SetupCaption() { return std::wstring(kProductName) + L" " + Version() + L" Setup"; }
std::wstring DirectoryFile() { return DirectoryFileFor(DefaultInstallFolder()); }

// The pages before the installation starts.
std::vector<std::wstring> PagesBeforeInstalling() {
  if (kSetupFor64BitWindows) return {L"Installation Options", L"Installation Folder"};
  return {L"Installation Folder"};
}

// FolderContents returns sorted names and vectors compare in order, so the uninstaller's name has
// to be sorted in.
std::vector<std::wstring> InstalledNames() {
  std::vector<std::wstring> names = kProgramFiles;
  names.push_back(kUninstaller);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<DWORD> RunSetupNamed(const wchar_t* setup_variable, const std::wstring& arguments) {
  return RunToEnd(Quoted(Environment(setup_variable)) + arguments);
}
std::optional<DWORD> RunSetup(const std::wstring& arguments) { return RunSetupNamed(L"SETUP_PROGRAM", arguments); }

std::optional<DWORD> UninstallAsTheListDoes() {
  const auto command = RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, L"QuietUninstallString", k32BitView.access);
  if (!command) return std::nullopt;
  return RunWithChildrenToEnd(*command);
}

void ExpectFilesInstalled(const std::wstring& folder, const Build& build) {
  EXPECT_EQ(FolderContents(folder), InstalledNames());
  for (const auto& [name, built] : kBuiltFiles) {
    const auto installed = ReadBytes(folder + L"\\" + name);
    ASSERT_TRUE(installed) << "no " << name;
    EXPECT_TRUE(*installed == ReadBytes(BuiltFile(build, built))) << name << " is not the built one";
  }
}

void ExpectX86SupportInstalled(const std::wstring& folder) {
  EXPECT_EQ(FolderContents(folder), std::vector<std::wstring>{L"roster.dll"});
  const auto installed = ReadBytes(folder + L"\\roster.dll");
  ASSERT_TRUE(installed) << "no x86 roster.dll";
  EXPECT_TRUE(*installed == ReadBytes(BuiltFile(kX86Build, L"BUILT_ROSTER"))) << "the x86 roster.dll is not the built one";
}

// The registration in the build's own view leads to the roster.dll in `folder`.
void ExpectRegistered(const std::wstring& folder, const Build& build) {
  SCOPED_TRACE(testing::Message() << "roster.dll in " << testing::PrintToString(folder));
  roster_test::ExpectRegisteredEntries(*build.registry, folder + L"\\roster.dll");
}

// Created by a process of the build's architecture started in the test's own folder, through the
// registration alone.
void ExpectClientCreatesRosterFrom(const std::wstring& folder, const Build& build) {
  const std::wstring library = folder + L"\\roster.dll";
  ChildProcess client(Quoted(BuiltFile(build, L"ROSTER_CLIENT")) + L" " + Quoted(library),
                      test_support::ExecutableFolder());
  ASSERT_TRUE(client.WaitForExit(60s));
  EXPECT_EQ(client.ExitCode(), 0u) << "installed_roster_client could not create RosterLib.Roster from " << library;
}

// No view but those of the copy's builds holds the class.
void ExpectNoOtherViewRegistered(const Copy& copy) {
  for (const RegistryView view : RegistryViews()) {
    if (view.access == copy.build->registry->view || (copy.x86_support && view.access == kX86Build.registry->view)) {
      continue;
    }
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, ClassKey(), view.access))
        << "the class is registered in the " << view.name;
  }
}

// Of the product's folders, only the copy's exist.
void ExpectNoOtherFolder(const Copy& copy) {
  for (const std::wstring& folder : {DefaultInstallFolder(), X86SupportFolder()}) {
    if (SamePath(folder, copy.programs) || (copy.x86_support && SamePath(folder, *copy.x86_support))) continue;
    EXPECT_FALSE(FolderExists(folder)) << testing::PrintToString(folder);
  }
}

void ExpectLinksTo(const std::wstring& folder) {
  for (const std::wstring program : {L"helix", L"demo"}) {
    const auto link = ReadLink(StartMenuFolder() + L"\\" + program + L".lnk");
    ASSERT_TRUE(link) << "no Start-menu entry for " << program;
    EXPECT_TRUE(SamePath(link->target, folder + L"\\" + program + L".exe")) << link->target;
    EXPECT_TRUE(SamePath(link->folder, folder)) << link->folder;
  }
  // Exactly these two entries, in sorted order; a leftover or additional shortcut fails.
  EXPECT_EQ(FolderContents(StartMenuFolder()), (std::vector<std::wstring>{L"demo.lnk", L"helix.lnk"}));
}

// One entry, in the one view both setups keep it in.
void ExpectOneUninstallEntryFor(const std::wstring& folder) {
  EXPECT_EQ(UninstallEntriesNamed(kProductName),
            std::vector<std::wstring>{std::wstring(k32BitView.name) + L": " + kUninstallKey});
  const auto text = [](const wchar_t* value) {
    return RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, value, k32BitView.access).value_or(L"");
  };
  EXPECT_EQ(text(L"DisplayVersion"), Version());
  EXPECT_EQ(text(L"Publisher"), VersionBlock::OfFile(folder + L"\\demo.exe").String(L"CompanyName"));
  EXPECT_TRUE(SamePath(text(L"InstallLocation"), folder));
  EXPECT_TRUE(SamePath(text(L"UninstallString"), Quoted(folder + L"\\" + kUninstaller)));
  // "file,index"
  const std::wstring icon = text(L"DisplayIcon");
  const std::wstring icon_file = icon.substr(0, icon.rfind(L','));
  EXPECT_TRUE(SamePath(icon_file.substr(0, folder.size() + 1), folder + L"\\")) << icon;
  EXPECT_GT(IconCount(icon_file), 0u) << icon;
}

void ExpectInstalled(const Copy& copy) {
  ASSERT_NO_FATAL_FAILURE(ExpectFilesInstalled(copy.programs, *copy.build));
  ASSERT_NO_FATAL_FAILURE(ExpectRegistered(copy.programs, *copy.build));
  if (copy.build == &kThisBuild) {
    ASSERT_NO_FATAL_FAILURE(ExpectClientCreatesRosterFrom(copy.programs, kThisBuild));
  }
  if (copy.x86_support) {
    ASSERT_NO_FATAL_FAILURE(ExpectX86SupportInstalled(*copy.x86_support));
    ASSERT_NO_FATAL_FAILURE(ExpectRegistered(*copy.x86_support, kX86Build));
  }
  ExpectNoOtherViewRegistered(copy);
  ExpectNoOtherFolder(copy);
  ASSERT_NO_FATAL_FAILURE(ExpectLinksTo(copy.programs));
  ExpectOneUninstallEntryFor(copy.programs);
}

// The version the setup shows and writes is the one in the programs' resources.
void ExpectTheBuildsVersion(const std::wstring& folder) {
  ASSERT_FALSE(Version().empty());
  EXPECT_EQ(VersionBlock::OfFile(Environment(L"SETUP_PROGRAM")).String(L"ProductVersion"), Version());
  EXPECT_EQ(VersionBlock::OfFile(folder + L"\\demo.exe").String(L"ProductVersion"), Version());
  EXPECT_EQ(VersionBlock::OfFile(folder + L"\\roster.dll").String(L"ProductVersion"), Version());
  const auto helix = VersionBlock::OfFile(folder + L"\\helix.exe").Fixed();
  ASSERT_TRUE(helix);
  EXPECT_EQ(RegistryNumber(HKEY_LOCAL_MACHINE, kUninstallKey, L"VersionMajor", k32BitView.access),
            HIWORD(helix->dwProductVersionMS));
  EXPECT_EQ(RegistryNumber(HKEY_LOCAL_MACHINE, kUninstallKey, L"VersionMinor", k32BitView.access),
            LOWORD(helix->dwProductVersionMS));
}

// Started as their Start-menu entries start them, each shows its window, as a program of this build's
// architecture.
void ExpectProgramsStartFromTheirLinks() {
  const auto own_kind = RunsUnderWow64(GetCurrentProcess());
  ASSERT_TRUE(own_kind);
  for (const auto& [program, title] : {std::pair{L"helix", L"Untitled - helix"}, std::pair{L"demo", L"Form1"}}) {
    const auto link = ReadLink(StartMenuFolder() + L"\\" + program + L".lnk");
    ASSERT_TRUE(link);
    ChildProcess running(Quoted(link->target), link->folder);
    ASSERT_TRUE(running.started()) << link->target;
    EXPECT_TRUE(running.WaitForWindow(title, nullptr, 60s)) << program << " showed no \"" << title << "\" window";
    EXPECT_EQ(RunsUnderWow64(running.handle()), own_kind) << program << " is not of this build's architecture";
  }
}

// A directory file of the test's own, with one entry, and the setting pointing at it.
class OwnDirectory {
 public:
  OwnDirectory() : path_(TemporaryPath()), setting_(path_) {}
  ~OwnDirectory() { DeleteFileW(path_.c_str()); }
  OwnDirectory(const OwnDirectory&) = delete;
  OwnDirectory& operator=(const OwnDirectory&) = delete;

  bool written() const { return written_; }

 private:
  static std::wstring TemporaryPath() { return test_support::TemporaryFilesFolder() + L"installer_tests_phone.dat"; }

  std::wstring path_;
  bool written_ = WriteBytes(path_, "\"Ann\",\"555-0100\"\r\n");
  directory_test::DirectorySetting setting_;
};

// A script run by the script host in `system_folder`, from the test's own folder, creates
// RosterLib.Roster by name and gets the entry that the person accepts in the dialog.
void ExpectScriptGetsAnEntry(const std::wstring& system_folder) {
  const OwnDirectory directory;
  ASSERT_TRUE(directory.written());
  ChildProcess script(Quoted(system_folder + L"\\cscript.exe") + L" //nologo " +
                          Quoted(Environment(L"ROSTER_SCRIPT")) + L" once Ann 555-0100",
                      test_support::ExecutableFolder());
  ASSERT_TRUE(script.started());
  const DialogWindow dialog = DialogWindow::Await(script.id(), 60s);
  ASSERT_TRUE(dialog) << "no Telephone Book; the script ended with " << static_cast<int>(script.ExitCode());
  EXPECT_EQ(dialog.Name(), L"Ann");
  ASSERT_TRUE(dialog.AcceptAndWait());
  ASSERT_TRUE(script.WaitForExit(60s));
  EXPECT_EQ(script.ExitCode(), 0u) << "the script's check that failed";
}

void ExpectNothingOfTheProduct(const std::wstring& folder) {
  EXPECT_EQ(ComponentKeys(), std::vector<std::wstring>{});
  EXPECT_EQ(UninstallEntriesNamed(kProductName), std::vector<std::wstring>{});
  for (const RegistryView view : RegistryViews()) {
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey, view.access)) << view.name;
  }
  EXPECT_FALSE(FolderExists(StartMenuFolder()));
  for (const std::wstring& name : kProgramFiles) {
    EXPECT_FALSE(FileExists(folder + L"\\" + name)) << name;
    EXPECT_FALSE(FileExists(X86SupportFolder() + L"\\" + name)) << name;
  }
}

// The demo started from its Start-menu entry: Place Call opens the Telephone Book on an empty
// directory; the entry typed, added and accepted reaches the stand-in dialer.
void ExpectFirstCallFromTheStartMenuWorks() {
  // Without the telephony library the stand-in dialer names the call it was asked for in a message box.
  const test_support::LibraryWithheldFrom withheld(L"demo.exe", L"tapi32");
  ASSERT_TRUE(withheld.created());
  const auto link = ReadLink(StartMenuFolder() + L"\\demo.lnk");
  ASSERT_TRUE(link);
  ChildProcess demo(Quoted(link->target), link->folder);
  const HWND form = demo.WaitForWindow(L"Form1", nullptr, 60s);
  ASSERT_TRUE(form);
  const HWND place_call = FindWindowExW(form, nullptr, L"Button", L"Place Call");
  ASSERT_TRUE(place_call);
  PostMessageW(place_call, BM_CLICK, 0, 0);
  const DialogWindow dialog = DialogWindow::Await(demo.id(), 60s);
  ASSERT_TRUE(dialog) << "no Telephone Book";
  EXPECT_EQ(dialog.Name(), L"");
  EXPECT_EQ(dialog.Number(), L"");
  // The name box holds the focus; typing in it starts a new entry.
  ASSERT_TRUE(dialog.TypeEntry(L"Ann", L"555-0100"));
  ASSERT_TRUE(dialog.AddAndWait()) << "the entry was not added";
  ASSERT_TRUE(dialog.AcceptAndWait());
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (box = test_support::FindProcessWindow(demo.id(), L"ringer", L"#32770")); }))
      << "the stand-in dialer showed nothing";
  EXPECT_EQ(test_support::MessageBoxText(box),
            L"The call to Ann at 555-0100 could not be placed.\n\nThe telephony library (tapi32.dll) is not "
            L"available on this computer.");
  test_support::AnswerMessageBox(box, IDOK);
  EXPECT_EQ(ReadBytes(DirectoryFile()), "\"Ann\",\"555-0100\"\r\n") << "the entry was not saved where the setup made the file";
  PostMessageW(form, WM_CLOSE, 0, 0);
  EXPECT_TRUE(demo.WaitForExit(30s));
}

class Installer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(apartment_.result()));
    // The prefix is a copy of the suite's, taken while other tests may have had the build's roster.dll
    // registered there, a directory file at the root of drive C: or the setting pointed elsewhere.
    RemoveComponentKeys();
    DeleteFileW(DirectoryFile().c_str());
    directory_test::ClearSetting();
    ASSERT_NO_FATAL_FAILURE(ExpectNothingOfTheProduct(DefaultInstallFolder()));
    ASSERT_FALSE(FolderExists(DefaultInstallFolder()));
    ASSERT_FALSE(FolderExists(X86SupportFolder()));
    ASSERT_FALSE(FileExists(DirectoryFile()));
  }

  // Constructed before SetUp and kept through the test body, because ReadLink creates a COM object
  // on this thread.
  ComApartment apartment_{COINIT_APARTMENTTHREADED};
};

TEST_F(Installer, InstallsUpgradesInPlaceAndUninstallsSilently) {
  const std::wstring folder = DefaultInstallFolder();
  {
    SCOPED_TRACE("a silent install");
    ASSERT_EQ(RunSetup(L" /S" + InstallOptions()), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalled(ThisBuildsCopy(folder)));
    ASSERT_NO_FATAL_FAILURE(ExpectTheBuildsVersion(folder));
    ASSERT_NO_FATAL_FAILURE(ExpectProgramsStartFromTheirLinks());
    ASSERT_NO_FATAL_FAILURE(ExpectScriptGetsAnEntry(SystemFolder()));
    EXPECT_EQ(ReadBytes(DirectoryFile()), "") << "no empty directory file where the default setting points";
  }
  {
    SCOPED_TRACE("a second silent install over the first, after a file and the identifier were damaged");
    ASSERT_TRUE(WriteBytes(folder + L"\\demo.exe", "not the demo"));
    ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, L"RosterLib.Roster"), ERROR_SUCCESS);
    ASSERT_EQ(RunSetup(L" /S" + InstallOptions()), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalled(ThisBuildsCopy(folder)));
  }
  const std::wstring users_file = folder + L"\\my notes.txt";
  {
    SCOPED_TRACE("a silent uninstall as the list of installed programs starts it, with a file of the user's");
    ASSERT_TRUE(WriteBytes(users_file, "mine"));
    ASSERT_EQ(UninstallAsTheListDoes(), 0u);
    ExpectNothingOfTheProduct(folder);
    EXPECT_EQ(FolderContents(folder), std::vector<std::wstring>{L"my notes.txt"});
    if (InstallsX86Support()) {
      EXPECT_FALSE(FolderExists(X86SupportFolder()));
    }
    EXPECT_EQ(ReadBytes(DirectoryFile()), "") << "the directory file is the person's";
    ASSERT_TRUE(DeleteFileW(users_file.c_str()) && RemoveDirectoryW(folder.c_str()));
  }
  const std::wstring chosen = ProgramFilesFolder() + L"\\Telephony Elsewhere";
  {
    SCOPED_TRACE("a silent install into a folder of the user's choice, and the setup run again");
    ASSERT_EQ(RunSetup(L" /S" + InstallOptions() + L" /D=" + chosen), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalled(ThisBuildsCopy(chosen)));
    ASSERT_EQ(RunSetup(L" /S" + InstallOptions()), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalled(ThisBuildsCopy(chosen)));
    EXPECT_FALSE(FolderExists(folder));
  }
  if (sizeof(void*) == 4) {
    SCOPED_TRACE("the 32-bit setup run over a copy whose record names no architecture, as earlier setups left it");
    RegistryKey record =
        test_support::OpenRegistryKey(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_SET_VALUE, k32BitView.access);
    ASSERT_TRUE(record);
    ASSERT_EQ(RegDeleteValueW(record.get(), L"Architecture"), ERROR_SUCCESS);
    record.Close();
    ASSERT_EQ(RunSetup(L" /S" + InstallOptions()), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalled(ThisBuildsCopy(chosen)));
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

TEST_F(Installer, AFreshInstallMakesAnEmptyDirectoryFileSoTheFirstCallFromTheStartMenuWorks) {
  {
    SCOPED_TRACE("an install through the setup's pages, which says in its log that it made the file");
    ChildProcess setup(Quoted(Environment(L"SETUP_PROGRAM")) + InstallOptions());
    const HWND wizard = PressNextThrough(setup, SetupCaption(), PagesBeforeInstalling());
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(WaitForPage(wizard, SetupCaption(), L"Completed")) << test_support::WindowText(wizard);
    const std::vector<std::wstring> log = InstallLog(setup, wizard);
    const std::wstring line = L"Created an empty directory file " + DirectoryFile() + L".";
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << testing::PrintToString(log);
    const HWND close = GetDlgItem(wizard, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(close) != FALSE; }));
    PostMessageW(close, BM_CLICK, 0, 0);
    ASSERT_TRUE(setup.WaitForExit(60s));
    EXPECT_EQ(setup.ExitCode(), 0u);
    EXPECT_EQ(ReadBytes(DirectoryFile()), "");
  }
  {
    SCOPED_TRACE("the demo from its Start-menu entry");
    ASSERT_NO_FATAL_FAILURE(ExpectFirstCallFromTheStartMenuWorks());
  }
  {
    SCOPED_TRACE("the uninstall, which leaves the directory file with the entry");
    ASSERT_EQ(UninstallAsTheListDoes(), 0u);
    ExpectNothingOfTheProduct(DefaultInstallFolder());
    EXPECT_EQ(ReadBytes(DirectoryFile()), "\"Ann\",\"555-0100\"\r\n");
  }
}

TEST_F(Installer, AnInstallOverADirectoryFileLeavesItByteForByte) {
  const std::string bytes = "\"Bo\",\"555-0101\"\r\n\"Cy\",\"\"";
  ASSERT_TRUE(WriteBytes(DirectoryFile(), bytes));
  const auto written = LastWritten(DirectoryFile());
  ASSERT_TRUE(written);
  const auto expect_untouched = [&] {
    EXPECT_EQ(ReadBytes(DirectoryFile()), bytes);
    const auto now = LastWritten(DirectoryFile());
    ASSERT_TRUE(now);
    EXPECT_EQ(CompareFileTime(&*now, &*written), 0) << "the directory file was written";
  };
  ASSERT_EQ(RunSetup(L" /S" + InstallOptions()), 0u);
  expect_untouched();
  ASSERT_EQ(UninstallAsTheListDoes(), 0u);
  expect_untouched();
}

TEST_F(Installer, AFailedRegistrationIsReportedAndLeavesNothingBehind) {
  const std::wstring folder = DefaultInstallFolder();
  const std::wstring setup = Quoted(Environment(L"BROKEN_SETUP_PROGRAM")) + InstallOptions();
  {
    SCOPED_TRACE("silent: the exit code");
    EXPECT_EQ(RunToEnd(setup + L" /S"), 2u);
    ExpectNothingOfTheProduct(folder);
    EXPECT_FALSE(FolderExists(folder));
    EXPECT_FALSE(FolderExists(X86SupportFolder()));
  }
  {
    SCOPED_TRACE("with its pages: a message, then the exit code");
    ChildProcess running(setup);
    const HWND wizard = PressNextThrough(running, SetupCaption(), PagesBeforeInstalling());
    ASSERT_TRUE(wizard);
    const HWND box = running.WaitForWindow(SetupCaption(), L"#32770", 60s);
    ASSERT_TRUE(box);
    EXPECT_NE(test_support::MessageBoxText(box).find(L"could not register roster.dll in " + folder),
              std::wstring::npos)
        << test_support::MessageBoxText(box);
    test_support::AnswerMessageBox(box, IDOK);
    // The last page says so in its title and leaves only Cancel to press.
    ASSERT_TRUE(WaitForPage(wizard, SetupCaption(), L"Installation Failed")) << test_support::WindowText(wizard);
    const HWND cancel = GetDlgItem(wizard, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(cancel) != FALSE; }));
    PostMessageW(cancel, BM_CLICK, 0, 0);
    ASSERT_TRUE(running.WaitForExit(60s));
    EXPECT_EQ(running.ExitCode(), 2u);
    ExpectNothingOfTheProduct(folder);
    EXPECT_FALSE(FolderExists(folder));
    EXPECT_FALSE(FolderExists(X86SupportFolder()));
  }
}

TEST_F(Installer, AnUninstallThatCannotUnregisterTheComponentSaysSoAndRemovesTheRest) {
  const std::wstring folder = DefaultInstallFolder();
  ASSERT_EQ(RunSetup(L" /S" + InstallOptions()), 0u);
  ASSERT_TRUE(DeleteFileW((folder + L"\\roster.dll").c_str()));
  EXPECT_EQ(RunToEnd(Quoted(folder + L"\\" + kUninstaller) + L" /S _?=" + folder), 2u);
  EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey, k32BitView.access));
  EXPECT_FALSE(FolderExists(StartMenuFolder()));
  EXPECT_EQ(FolderContents(folder), std::vector<std::wstring>{kUninstaller});
  // The x86 library goes all the same.
  if (InstallsX86Support()) {
    EXPECT_FALSE(FolderExists(X86SupportFolder()));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, ClassKey(), k32BitView.access))
        << "the x86 library is still registered";
  }
  EXPECT_TRUE(DeleteFileW((folder + L"\\" + kUninstaller).c_str()) && RemoveDirectoryW(folder.c_str()));
}

#ifdef _WIN64

TEST_F(Installer, LeavesTheSupportFor32BitClientsOutWhenAskedTo) {
  const std::wstring folder = DefaultInstallFolder();
  // Where no 32-bit code runs, a setup that tried to register the x86 library would fail.
  ASSERT_EQ(RunSetup(L" /S /NoX86"), 0u);
  ASSERT_NO_FATAL_FAILURE(ExpectInstalled({folder, &kThisBuild, std::nullopt}));
  ASSERT_EQ(UninstallAsTheListDoes(), 0u);
  ExpectNothingOfTheProduct(folder);
  EXPECT_FALSE(FolderExists(folder));
}

// On 64-bit Windows, where the 32-bit programs of the system are.
std::wstring Wow64SystemFolder() {
  wchar_t folder[MAX_PATH];
  return {folder, GetSystemWow64DirectoryW(folder, MAX_PATH)};
}

// The tests that start 32-bit programs: the 32-bit clients, the 32-bit setup and the x86 library's
// own registration.
class SupportFor32BitClients : public Installer {};

TEST_F(SupportFor32BitClients, LetsBothKindsOfClientCreateTheRosterAndGetAnEntry) {
  const std::wstring folder = DefaultInstallFolder();
  ASSERT_EQ(RunSetup(L" /S"), 0u);
  ASSERT_NO_FATAL_FAILURE(ExpectInstalled({folder, &kThisBuild, X86SupportFolder()}));
  {
    SCOPED_TRACE("a 32-bit client");
    ASSERT_NO_FATAL_FAILURE(ExpectClientCreatesRosterFrom(X86SupportFolder(), kX86Build));
    ASSERT_NO_FATAL_FAILURE(ExpectScriptGetsAnEntry(Wow64SystemFolder()));
  }
  {
    SCOPED_TRACE("a 64-bit client, with the 32-bit build registered beside it");
    ASSERT_NO_FATAL_FAILURE(ExpectScriptGetsAnEntry(SystemFolder()));
  }
  ASSERT_EQ(UninstallAsTheListDoes(), 0u);
  ExpectNothingOfTheProduct(folder);
  EXPECT_FALSE(FolderExists(folder));
  EXPECT_FALSE(FolderExists(X86SupportFolder()));
}

TEST_F(SupportFor32BitClients, AnInstallWithoutItOverAFullCopyTakesTheX86LibraryAway) {
  ASSERT_EQ(RunSetup(L" /S"), 0u);
  ASSERT_EQ(RunSetup(L" /S /NoX86"), 0u);
  ASSERT_NO_FATAL_FAILURE(ExpectInstalled({DefaultInstallFolder(), &kThisBuild, std::nullopt}));
  ASSERT_EQ(UninstallAsTheListDoes(), 0u);
  ExpectNothingOfTheProduct(DefaultInstallFolder());
}

TEST_F(SupportFor32BitClients, AFailedRegistrationOfTheX86LibraryRemovesTheWholeProduct) {
  EXPECT_EQ(RunSetupNamed(L"BROKEN_X86_SETUP_PROGRAM", L" /S"), 2u);
  ExpectNothingOfTheProduct(DefaultInstallFolder());
  EXPECT_FALSE(FolderExists(DefaultInstallFolder()));
  EXPECT_FALSE(FolderExists(X86SupportFolder()));
}

TEST_F(SupportFor32BitClients, EitherSetupUpgradesTheOthersCopyToOneProduct) {
  const Copy x86_copy{X86SupportFolder(), &kX86Build, std::nullopt};
  const Copy x64_copy{DefaultInstallFolder(), &kThisBuild, X86SupportFolder()};
  {
    SCOPED_TRACE("the 32-bit setup on 64-bit Windows");
    ASSERT_EQ(RunSetupNamed(L"SETUP_PROGRAM_X86", L" /S"), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalled(x86_copy));
    ASSERT_NO_FATAL_FAILURE(ExpectClientCreatesRosterFrom(x86_copy.programs, kX86Build));
  }
  {
    SCOPED_TRACE("the 64-bit setup over the 32-bit one's copy");
    ASSERT_EQ(RunSetup(L" /S"), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalled(x64_copy));
    ASSERT_NO_FATAL_FAILURE(ExpectClientCreatesRosterFrom(X86SupportFolder(), kX86Build));
  }
  {
    SCOPED_TRACE("the 32-bit setup over the 64-bit one's copy");
    ASSERT_EQ(RunSetupNamed(L"SETUP_PROGRAM_X86", L" /S"), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectInstalled(x86_copy));
  }
  ASSERT_EQ(UninstallAsTheListDoes(), 0u);
  ExpectNothingOfTheProduct(X86SupportFolder());
  EXPECT_FALSE(FolderExists(DefaultInstallFolder()));
  EXPECT_FALSE(FolderExists(X86SupportFolder()));
}

#endif

}  // namespace
}  // namespace installer_test
