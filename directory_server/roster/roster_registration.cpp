// Self-registration of each published class: its programmatic identifier, its class key with the
// in-process server, and its type library with the library's interfaces through the platform's
// type-library registration. A 64-bit machine may hold a 32-bit and a 64-bit build registered side by
// side: they share the programmatic identifiers and the libraries' version keys, and each has its own
// paths under the libraries' locales and its own class and interface keys in its own registry view.
#include <windows.h>
#include <oleauto.h>

#include <cwchar>
#include <string>
#include <vector>

#include "com_ptr.h"
#include "last_error.h"
#include "lent_description.h"
#include "registry_key.h"
#include "roster_private.h"

namespace roster {
namespace {

// The system that this build's type libraries and registry paths name, and the other build's.
struct System {
  SYSKIND kind;
  const wchar_t* key;
};
constexpr System kWin32 = {SYS_WIN32, L"win32"};
constexpr System kWin64 = {SYS_WIN64, L"win64"};
constexpr System kOwnSystem = sizeof(void*) == 8 ? kWin64 : kWin32;
constexpr System kOtherSystem = sizeof(void*) == 8 ? kWin32 : kWin64;

std::wstring Text(const GUID& id) {
  wchar_t text[40] = L"";
  StringFromGUID2(id, text, 40);
  return text;
}

std::wstring ClassKey(const LibraryDescription& of) { return L"CLSID\\" + Text(of.class_id); }
std::wstring InterfaceKey(const IID& id) { return L"Interface\\" + Text(id); }

// Creates HKEY_CLASSES_ROOT\`path` if needed and sets its default value.
HRESULT SetDefaultValue(const std::wstring& path, const std::wstring& value) {
  RegistryKey key;
  LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                   nullptr, key.Receive(), nullptr);
  if (status == ERROR_SUCCESS) {
    const auto* bytes = reinterpret_cast<const BYTE*>(value.c_str());
    status = RegSetValueExW(key.get(), nullptr, 0, REG_SZ, bytes, static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  return HRESULT_FROM_WIN32(status);
}

// Removes HKEY_CLASSES_ROOT\`path` with everything below it; a key that is not there is no failure.
HRESULT DeleteTree(const std::wstring& path) {
  const LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
  return status == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(status);
}

bool KeyExists(const std::wstring& path) {
  RegistryKey key;
  return RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

// Removes HKEY_CLASSES_ROOT\`path` once nothing is left below it.
HRESULT DeleteIfEmpty(const std::wstring& path) {
  RegistryKey key;
  LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.Receive());
  if (status == ERROR_FILE_NOT_FOUND) return S_OK;
  DWORD subkeys = 0;
  if (status == ERROR_SUCCESS) {
    status = RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr);
  }
  if (status != ERROR_SUCCESS) return HRESULT_FROM_WIN32(status);
  key.Close();
  return subkeys == 0 ? DeleteTree(path) : S_OK;
}

std::wstring TypeLibraryVersionKey(const LibraryDescription& of) {
  return L"TypeLib\\" + Text(of.library_id) + L"\\" + std::to_wstring(of.major_version) + L"." +
         std::to_wstring(of.minor_version);
}

// A locale's key under the library's version: the locale's number in hexadecimal.
std::wstring LocaleKey(const LibraryDescription& of, LCID locale) {
  wchar_t number[9] = L"";
  swprintf(number, 9, L"%lx", static_cast<unsigned long>(locale));
  return TypeLibraryVersionKey(of) + L"\\" + number;
}

// The platform's marshaler of automation interfaces finds a library under the neutral locale only, so
// the path stands there as well as under the library's own locale; without it no call could reach an
// object of the library from another apartment.
std::wstring NeutralLocaleKey(const LibraryDescription& of) { return LocaleKey(of, LOCALE_NEUTRAL); }

// The other build keeps the keys the two share while its path stands under either locale.
bool OtherBuildRegistered(const LibraryDescription& of) {
  return KeyExists(NeutralLocaleKey(of) + L"\\" + kOtherSystem.key) ||
         KeyExists(LocaleKey(of, of.locale) + L"\\" + kOtherSystem.key);
}

// Where the library stands in the file `path`, as the platform's loader takes it and as the registry
// records it: the file alone names its TYPELIB resource 1, and any other is named by its number after
// the file's path. (Roster's library is number 1, recorded as the file alone, as ever.)
std::wstring TypeLibraryPath(const LibraryDescription& of, const std::wstring& path) {
  if (of.type_library_resource == 1) return path;
  return path + L"\\" + std::to_wstring(of.type_library_resource);
}

HRESULT LoadTypeLibrary(const LibraryDescription& of, const std::wstring& path, ComPtr<ITypeLib>& library) {
  return LoadTypeLibEx(TypeLibraryPath(of, path).c_str(), REGKIND_NONE, library.Receive());
}

HRESULT RegisterTypeLibrary(const LibraryDescription& of, const std::wstring& path) {
  ComPtr<ITypeLib> library;
  const HRESULT loaded = LoadTypeLibrary(of, path, library);
  if (FAILED(loaded)) return loaded;
  std::wstring registered_path = TypeLibraryPath(of, path);
  const HRESULT registered = RegisterTypeLib(library.get(), registered_path.data(), nullptr);
  if (FAILED(registered)) return registered;
  // Some versions of the platform record the loader's own "came from a file" flag with the library's
  // flags; the library itself has none.
  LibAttr attributes;
  const HRESULT described = library->GetLibAttr(attributes.Receive(library.get()));
  if (FAILED(described)) return described;
  const WORD flags = attributes->wLibFlags & ~LIBFLAG_FHASDISKIMAGE;
  const HRESULT flagged = SetDefaultValue(TypeLibraryVersionKey(of) + L"\\FLAGS", std::to_wstring(flags));
  if (FAILED(flagged)) return flagged;
  return SetDefaultValue(NeutralLocaleKey(of) + L"\\" + kOwnSystem.key, registered_path);
}

// The interfaces that the platform's registration of the library records, as the library lists them.
HRESULT InterfacesOf(const LibraryDescription& of, std::vector<IID>& interfaces) {
  const std::wstring path = ModulePath();
  if (path.empty()) return LastError();
  ComPtr<ITypeLib> library;
  const HRESULT loaded = LoadTypeLibrary(of, path, library);
  if (FAILED(loaded)) return loaded;
  for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
    TYPEKIND kind = TKIND_MAX;
    if (FAILED(library->GetTypeInfoType(index, &kind)) || (kind != TKIND_DISPATCH && kind != TKIND_INTERFACE)) {
      continue;
    }
    ComPtr<ITypeInfo> type;
    HRESULT result = library->GetTypeInfo(index, type.Receive());
    TypeAttr attributes;
    if (SUCCEEDED(result)) result = type->GetTypeAttr(attributes.Receive(type.get()));
    if (FAILED(result)) return result;
    interfaces.push_back(attributes->guid);
  }
  return S_OK;
}

// While the other build stays registered, this build's path and interface keys go by hand: the
// platform's unregistration takes the interfaces' keys out of both registry views, the other build's with
// them.
HRESULT UnregisterOwnTypeLibraryPath(const LibraryDescription& of) {
  const std::wstring locale = LocaleKey(of, of.locale);
  HRESULT result = DeleteTree(locale + L"\\" + kOwnSystem.key);
  if (SUCCEEDED(result)) result = DeleteIfEmpty(locale);
  std::vector<IID> interfaces;
  if (SUCCEEDED(result)) result = InterfacesOf(of, interfaces);
  for (const IID& id : interfaces) {
    if (SUCCEEDED(result)) result = DeleteTree(InterfaceKey(id));
  }
  return result;
}

// The last build's library goes through the platform, which removes the version key with the locales.
HRESULT UnregisterTypeLibrary(const LibraryDescription& of) {
  if (!KeyExists(TypeLibraryVersionKey(of))) return S_OK;
  return UnRegisterTypeLib(of.library_id, of.major_version, of.minor_version, of.locale, kOwnSystem.kind);
}

HRESULT RegisterPublishedClass(const LibraryDescription& of, const std::wstring& path) {
  const std::wstring class_id = Text(of.class_id);
  HRESULT result = SetDefaultValue(of.prog_id, of.class_name);
  if (SUCCEEDED(result)) result = SetDefaultValue(std::wstring(of.prog_id) + L"\\CLSID", class_id);
  if (SUCCEEDED(result)) result = SetDefaultValue(ClassKey(of), of.class_name);
  // No ThreadingModel: COM then keeps every object in the process's main apartment, on the one thread
  // that owns the dialog, and marshals calls from elsewhere to it.
  if (SUCCEEDED(result)) result = SetDefaultValue(ClassKey(of) + L"\\InprocServer32", path);
  if (SUCCEEDED(result)) result = SetDefaultValue(ClassKey(of) + L"\\ProgID", of.prog_id);
  if (SUCCEEDED(result)) result = RegisterTypeLibrary(of, path);
  return result;
}

HRESULT UnregisterPublishedClass(const LibraryDescription& of) {
  // The neutral locale's entry goes first: the platform keeps a library's version key while it holds
  // other locales.
  HRESULT result = DeleteTree(NeutralLocaleKey(of) + L"\\" + kOwnSystem.key);
  if (SUCCEEDED(result)) result = DeleteIfEmpty(NeutralLocaleKey(of));
  const bool shared = OtherBuildRegistered(of);
  if (SUCCEEDED(result)) result = shared ? UnregisterOwnTypeLibraryPath(of) : UnregisterTypeLibrary(of);
  if (SUCCEEDED(result)) result = DeleteTree(ClassKey(of));
  // One programmatic identifier serves both builds' views: it goes with the last of them.
  if (SUCCEEDED(result) && !shared) result = DeleteTree(of.prog_id);
  return result;
}

}  // namespace

HRESULT RegisterServer() {
  const std::wstring path = ModulePath();
  if (path.empty()) return LastError();
  HRESULT result = RegisterPublishedClass(kLibrary, path);
  if (SUCCEEDED(result)) result = RegisterPublishedClass(kDirectoryLibrary, path);
  return result;
}

// Both classes go, whatever became of the other's removal; the first failure is the answer.
HRESULT UnregisterServer() {
  const HRESULT roster = UnregisterPublishedClass(kLibrary);
  const HRESULT directory = UnregisterPublishedClass(kDirectoryLibrary);
  return FAILED(roster) ? roster : directory;
}

}  // namespace roster
