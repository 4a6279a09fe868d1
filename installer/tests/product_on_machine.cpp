/*
 * Reads back what a setup or an uninstall has left on this machine and runs such programs to their
 * end. Registry questions go through RegistryViews, which settles which views exist here.
 * ComponentKeysIn does the matching within one view, and both the listing and the removal of
 * component keys build on it, so they agree on what belongs to the component. Nothing is cached: a
 * call reads the system afresh, so it shows the state at that moment.
 */
#include "product_on_machine.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

#include <algorithm>

#include "child_process.h"
#include "com_ptr.h"
#include "files.h"
#include "registry_values.h"
#include "roster_test_support.h"
#include "unique_handle.h"

namespace installer_test {
namespace {

using test_support::OpenRegistryKey;
using test_support::RegistryText;
using test_support::SubkeyNames;

// Gives an empty string when the folder cannot be found. The callers append to the result
// unchecked, so they would then yield a path that starts with a backslash.
std::wstring KnownFolder(int folder_id) {
  wchar_t path[MAX_PATH] = L"";
  if (FAILED(SHGetFolderPathW(nullptr, folder_id, nullptr, SHGFP_TYPE_CURRENT, path))) return L"";
  return path;
}

DWORD Attributes(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

// A 64-bit build runs only on 64-bit Windows, so the pointer size settles it; a 32-bit build has
// to ask whether it runs under WOW64.
bool On64BitWindows() {
  if (sizeof(void*) == 8) return true;
  BOOL wow64 = FALSE;
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

// The length test comes first because the comparison reads start.size() characters of `text`: for
// "RosterLib." that is the first 10, whatever follows them.
bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& start) {
  return text.size() >= start.size() &&
         CompareStringOrdinal(text.c_str(), static_cast<int>(start.size()), start.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// One of the component's identities: its libraries, classes and interfaces, its dialog's interface among them.
bool IsComponentIdentity(const std::wstring& name) {
  for (const GUID& id : roster_test::ComponentIdentities()) {
    if (CompareStringOrdinal(name.c_str(), -1, roster_test::Text(id).c_str(), -1, TRUE) == CSTR_EQUAL) return true;
  }
  return false;
}

std::wstring Labelled(RegistryView view, const std::wstring& key) { return std::wstring(view.name) + L": " + key; }

// Windows keeps the parent's id in a process entry after the parent has ended, so this still finds
// the children of a finished program. Only direct children are found.
std::vector<DWORD> ChildrenOf(DWORD parent) {
  std::vector<DWORD> children;
  const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return children;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ParentProcessID == parent) children.push_back(entry.th32ProcessID);
  }
  return children;
}

// Never negative: a deadline passed by 1 ms would otherwise become 0xFFFFFFFF as a DWORD, which is
// INFINITE to a wait.
std::chrono::milliseconds Left(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return std::max(left, std::chrono::milliseconds(0));
}

}  // namespace

std::vector<RegistryView> RegistryViews() {
  if (On64BitWindows()) return {k32BitView, k64BitView};
  return {k32BitView};
}

std::wstring ProgramFilesFolder() { return KnownFolder(CSIDL_PROGRAM_FILES); }
std::wstring DefaultInstallFolder() { return ProgramFilesFolder() + L"\\" + kProductName; }
std::wstring X86SupportFolder() { return KnownFolder(CSIDL_PROGRAM_FILESX86) + L"\\" + kProductName; }
std::wstring StartMenuFolder() { return KnownFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + kProductName; }
// Needs a path that begins with a drive letter: "C:\Program Files" gives "C:\phone.dat".
std::wstring DirectoryFileFor(const std::wstring& folder) { return folder.substr(0, 2) + L"\\phone.dat"; }

bool FileExists(const std::wstring& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::wstring& path) {
  const DWORD attributes = Attributes(path);
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them, so without the first
  // test a missing path would pass for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> FolderContents(const std::wstring& folder) {
  return test_support::FolderContents(folder + L"\\");
}

std::optional<FILETIME> LastWritten(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return data.ftLastWriteTime;
}

std::vector<std::wstring> UninstallEntriesNamed(const std::wstring& display_name) {
  std::vector<std::wstring> entries;
  for (const RegistryView view : RegistryViews()) {
    for (const std::wstring& name : SubkeyNames(HKEY_LOCAL_MACHINE, kUninstallFolder, view.access)) {
      const std::wstring entry = std::wstring(kUninstallFolder) + L"\\" + name;
      if (RegistryText(HKEY_LOCAL_MACHINE, entry, L"DisplayName", view.access) == display_name) {
        entries.push_back(Labelled(view, entry));
      }
    }
  }
  return entries;
}

// Programmatic identifiers sit directly under the root and come back as bare names; identities
// come back with their folder, as in "CLSID\{...}". RemoveComponentKeys relies on these two forms.
std::vector<std::wstring> ComponentKeysIn(RegistryView view) {
  std::vector<std::wstring> keys;
  for (const std::wstring& name : SubkeyNames(HKEY_CLASSES_ROOT, L"", view.access)) {
    if (StartsWithIgnoringCase(name, L"RosterLib.")) keys.push_back(name);
  }
  for (const wchar_t* folder : {L"CLSID", L"Interface", L"TypeLib"}) {
    for (const std::wstring& name : SubkeyNames(HKEY_CLASSES_ROOT, folder, view.access)) {
      if (IsComponentIdentity(name)) keys.push_back(std::wstring(folder) + L"\\" + name);
    }
  }
  return keys;
}

std::vector<std::wstring> ComponentKeys() {
  std::vector<std::wstring> keys;
  for (const RegistryView view : RegistryViews()) {
    // A key that the two views share is listed twice, under different labels.
    for (const std::wstring& key : ComponentKeysIn(view)) keys.push_back(Labelled(view, key));
  }
  return keys;
}

void RemoveComponentKeys() {
  for (const RegistryView view : RegistryViews()) {
    for (const std::wstring& key : ComponentKeysIn(view)) {
      // A bare name has no backslash, so `last` is npos: the parent is the root itself, and last +
      // 1 wraps round to 0, which makes the whole name the key to delete.
      const size_t last = key.rfind(L'\\');
      const std::wstring parent = last == std::wstring::npos ? L"" : key.substr(0, last);
      // RegDeleteTreeW takes no view flag, so the view is chosen here, by how the parent is
      // opened.
      const RegistryKey opened = OpenRegistryKey(HKEY_CLASSES_ROOT, parent, KEY_ALL_ACCESS, view.access);
      if (opened) RegDeleteTreeW(opened.get(), key.substr(last + 1).c_str());
    }
  }
}

// COM must be initialised on the calling thread. A shortcut that loads but holds no file path
// still gives a Link, with an empty target, because GetPath then returns S_FALSE, which is no
// failure.
std::optional<Link> ReadLink(const std::wstring& path) {
  ComPtr<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.ReceiveVoid()))) {
    return std::nullopt;
  }
  ComPtr<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.ReceiveVoid())) ||
      FAILED(file->Load(path.c_str(), STGM_READ))) {
    return std::nullopt;
  }
  wchar_t target[MAX_PATH] = L"";
  wchar_t folder[MAX_PATH] = L"";
  // SLGP_RAWPATH leaves environment variables in the target unexpanded.
  if (FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) ||
      FAILED(link->GetWorkingDirectory(folder, MAX_PATH))) {
    return std::nullopt;
  }
  return Link{target, folder};
}

UINT IconCount(const std::wstring& file) { return ExtractIconExW(file.c_str(), -1, nullptr, nullptr, 0); }

// False covers both a 64-bit process and a 32-bit process on 32-bit Windows.
std::optional<bool> RunsUnderWow64(HANDLE process) {
  BOOL wow64 = FALSE;
  if (!IsWow64Process(process, &wow64)) return std::nullopt;
  return wow64 != FALSE;
}

std::optional<DWORD> RunToEnd(const std::wstring& command_line, std::chrono::milliseconds limit) {
  test_support::ChildProcess program(command_line);
  if (!program.started() || !program.WaitForExit(limit)) return std::nullopt;
  return program.ExitCode();
}

// One deadline covers the program and its children together: if the original takes 20 s of 120 s,
// the children share the remaining 100 s. The exit code is the original's, so a failure inside the
// copy does not show in it.
std::optional<DWORD> RunWithChildrenToEnd(const std::wstring& command_line, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  test_support::ChildProcess program(command_line);
  if (!program.started() || !program.WaitForExit(limit)) return std::nullopt;
  // The original has started its copy by the time it ends; a copy that ended already cannot be opened.
  for (const DWORD child : ChildrenOf(program.id())) {
    const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, child));
    if (process && WaitForSingleObject(process.get(), static_cast<DWORD>(Left(deadline).count())) != WAIT_OBJECT_0) {
      return std::nullopt;
    }
  }
  return program.ExitCode();
}

}  // namespace installer_test
