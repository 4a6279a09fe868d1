// What the installer's tests look at: the product's places on this machine (the install folders, the
// Start-menu entries, the component's registration in each registry view, the entry in the list of
// installed programs) and the setup program and its uninstaller run to their end.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace installer_test {

constexpr wchar_t kProductName[] = L"Telephony and Helix";
constexpr wchar_t kUninstallFolder[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TelephonyAndHelix";
// What the installer puts in the programs' folder besides its uninstaller.
inline const std::vector<std::wstring> kProgramFiles = {L"demo.exe", L"helix.exe", L"ringer.dll", L"roster.dll"};
constexpr wchar_t kUninstaller[] = L"uninstall.exe";

// One of the registry's views: 64-bit Windows keeps the classes of 32-bit and of 64-bit programs apart
// (some keys, such as the type libraries and the programmatic identifiers, the two views share); on
// 32-bit Windows the 32-bit view is the one registry.
struct RegistryView {
  REGSAM access;
  const wchar_t* name;
  bool operator==(const RegistryView& other) const { return access == other.access; }
};
constexpr RegistryView k32BitView{KEY_WOW64_32KEY, L"32-bit view"};
constexpr RegistryView k64BitView{KEY_WOW64_64KEY, L"64-bit view"};
// This machine's views: the 32-bit one, and on 64-bit Windows the 64-bit one too.
std::vector<RegistryView> RegistryViews();

// The Program Files folder of this test's own architecture and the 32-bit one (the same on 32-bit
// Windows), and the product's folder in each: where the setup of this build installs its programs and,
// for the x64 build, the x86 roster.dll for 32-bit clients.
std::wstring ProgramFilesFolder();
std::wstring DefaultInstallFolder();
std::wstring X86SupportFolder();
// The product's folder of the all-users Start menu.
std::wstring StartMenuFolder();
// Where the default directory setting, \phone.dat, points for a program whose current folder is
// `folder`: the root of its drive.
std::wstring DirectoryFileFor(const std::wstring& folder);

bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);
// The names in a folder, sorted; empty when there is no such folder.
std::vector<std::wstring> FolderContents(const std::wstring& folder);
// When a file was last written, or nothing when it cannot be read.
std::optional<FILETIME> LastWritten(const std::wstring& path);

// The entries of the list of installed programs with this display name, in every view, each as
// "<view>: <key>".
std::vector<std::wstring> UninstallEntriesNamed(const std::wstring& display_name);
// Every key of the component left in one view of the registry: its programmatic identifiers and the
// class, interface and type-library keys of its identities.
std::vector<std::wstring> ComponentKeysIn(RegistryView view);
// The same for every view, each as "<view>: <key>".
std::vector<std::wstring> ComponentKeys();
// Removes every key of the component from every view.
void RemoveComponentKeys();

// Where a shortcut points and the folder it starts the program in.
struct Link {
  std::wstring target;
  std::wstring folder;
};
std::optional<Link> ReadLink(const std::wstring& path);

// How many icons a file holds.
UINT IconCount(const std::wstring& file);

// Whether a running process is a 32-bit process on 64-bit Windows; nothing when that cannot be told.
std::optional<bool> RunsUnderWow64(HANDLE process);

// The exit code of a program run to its end, or nothing when it did not start or end within `limit`.
std::optional<DWORD> RunToEnd(const std::wstring& command_line,
                              std::chrono::milliseconds limit = std::chrono::seconds(120));
// The same for an uninstaller that hands its work to a copy of itself: the original's exit code once
// every process it started has ended too.
std::optional<DWORD> RunWithChildrenToEnd(const std::wstring& command_line,
                                          std::chrono::milliseconds limit = std::chrono::seconds(120));

}  // namespace installer_test
