// What the installer's tests look at: the product's places on this machine (the install folder, the
// Start-menu entries, the component's registration, the entry in the list of installed programs, the
// version blocks of the installed files) and the setup program and its uninstaller run to their end.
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
// What the installer puts in the install folder besides its uninstaller.
inline const std::vector<std::wstring> kProgramFiles = {L"demo.exe", L"helix.exe", L"ringer.dll", L"roster.dll"};
constexpr wchar_t kUninstaller[] = L"uninstall.exe";

// The 32-bit Program Files folder, and the install folder the setup offers there.
std::wstring ProgramFilesFolder();
std::wstring DefaultInstallFolder();
// The product's folder of the all-users Start menu.
std::wstring StartMenuFolder();

bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);
// The names in a folder, sorted; empty when there is no such folder.
std::vector<std::wstring> FolderContents(const std::wstring& folder);

bool KeyExists(HKEY root, const std::wstring& path);
std::optional<std::wstring> RegistryText(HKEY root, const std::wstring& path, const wchar_t* value = nullptr);
std::optional<DWORD> RegistryNumber(HKEY root, const std::wstring& path, const wchar_t* value);
// The entries of the list of installed programs with this display name.
std::vector<std::wstring> UninstallEntriesNamed(const std::wstring& display_name);
// Every key of the component left in the registry: its programmatic identifiers and the class,
// interface and type-library keys of its family of identities.
std::vector<std::wstring> ComponentKeys();

// Where a shortcut points and the folder it starts the program in.
struct Link {
  std::wstring target;
  std::wstring folder;
};
std::optional<Link> ReadLink(const std::wstring& path);

// A string of a file's version block (language 0409, Unicode), and its fixed file version.
std::wstring VersionString(const std::wstring& file, const wchar_t* name);
std::optional<VS_FIXEDFILEINFO> FixedVersion(const std::wstring& file);

// How many icons a file holds.
UINT IconCount(const std::wstring& file);

// The exit code of a program run to its end, or nothing when it did not start or end within `limit`.
std::optional<DWORD> RunToEnd(const std::wstring& command_line,
                              std::chrono::milliseconds limit = std::chrono::seconds(120));
// The same for an uninstaller that hands its work to a copy of itself: the original's exit code once
// every process it started has ended too.
std::optional<DWORD> RunWithChildrenToEnd(const std::wstring& command_line,
                                          std::chrono::milliseconds limit = std::chrono::seconds(120));

std::wstring Quoted(const std::wstring& text);

}  // namespace installer_test
