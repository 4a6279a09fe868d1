// Self-registration: the programmatic identifier, the class key with its in-process server, and the type
// library with its interface through the platform's type-library registration. A 64-bit machine may hold
// a 32-bit and a 64-bit build registered side by side: they share the programmatic identifier and the
// library's version key, and each has its own path under the library's locales and its own class and
// interface keys in its own registry view.
#include <windows.h>
#include <oleauto.h>

#include <cwchar>
#include <string>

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

std::wstring ClassKey() { return L"CLSID\\" + Text(kLibrary.class_id); }
std::wstring InterfaceKey() { return L"Interface\\" + Text(kLibrary.interface_id); }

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

std::wstring TypeLibraryVersionKey() {
  return L"TypeLib\\" + Text(kLibrary.library_id) + L"\\" + std::to_wstring(kLibrary.major_version) + L"." +
         std::to_wstring(kLibrary.minor_version);
}

// A locale's key under the library's version: the locale's number in hexadecimal.
std::wstring LocaleKey(LCID locale) {
  wchar_t number[9] = L"";
  swprintf(number, 9, L"%lx", static_cast<unsigned long>(locale));
  return TypeLibraryVersionKey() + L"\\" + number;
}

// The platform's marshaler of automation interfaces finds a library under the neutral locale only, so
// the path stands there as well as under the library's own locale; without it no call could reach a
// Roster from another apartment.
std::wstring NeutralLocaleKey() { return LocaleKey(LOCALE_NEUTRAL); }

// The other build keeps the keys the two share while its path stands under either locale.
bool OtherBuildRegistered() {
  return KeyExists(NeutralLocaleKey() + L"\\" + kOtherSystem.key) ||
         KeyExists(LocaleKey(kLibrary.locale) + L"\\" + kOtherSystem.key);
}

HRESULT RegisterTypeLibrary(const std::wstring& path) {
  ComPtr<ITypeLib> library;
  const std::wstring resource = path + L"\\" + std::to_wstring(kLibrary.type_library_resource);
  const HRESULT loaded = LoadTypeLibEx(resource.c_str(), REGKIND_NONE, library.Receive());
  if (FAILED(loaded)) return loaded;
  std::wstring registered_path = path;
  const HRESULT registered = RegisterTypeLib(library.get(), registered_path.data(), nullptr);
  if (FAILED(registered)) return registered;
  // Some versions of the platform record the loader's own "came from a file" flag with the library's
  // flags; the library itself has none.
  LibAttr attributes;
  const HRESULT described = library->GetLibAttr(attributes.Receive(library.get()));
  if (FAILED(described)) return described;
  const WORD flags = attributes->wLibFlags & ~LIBFLAG_FHASDISKIMAGE;
  const HRESULT flagged = SetDefaultValue(TypeLibraryVersionKey() + L"\\FLAGS", std::to_wstring(flags));
  if (FAILED(flagged)) return flagged;
  return SetDefaultValue(NeutralLocaleKey() + L"\\" + kOwnSystem.key, path);
}

// While the other build stays registered, this build's path and interface key go by hand: the platform's
// unregistration takes the interface's keys out of both registry views, the other build's with them.
HRESULT UnregisterOwnTypeLibraryPath() {
  const std::wstring locale = LocaleKey(kLibrary.locale);
  HRESULT result = DeleteTree(locale + L"\\" + kOwnSystem.key);
  if (SUCCEEDED(result)) result = DeleteIfEmpty(locale);
  if (SUCCEEDED(result)) result = DeleteTree(InterfaceKey());
  return result;
}

// The last build's library goes through the platform, which removes the version key with the locales.
HRESULT UnregisterTypeLibrary() {
  if (!KeyExists(TypeLibraryVersionKey())) return S_OK;
  return UnRegisterTypeLib(kLibrary.library_id, kLibrary.major_version, kLibrary.minor_version, kLibrary.locale,
                           kOwnSystem.kind);
}

}  // namespace

HRESULT RegisterServer() {
  const std::wstring path = ModulePath();
  if (path.empty()) return LastError();
  const std::wstring prog_id = ProgId();
  const std::wstring class_id = Text(kLibrary.class_id);
  HRESULT result = SetDefaultValue(prog_id, kLibrary.class_name);
  if (SUCCEEDED(result)) result = SetDefaultValue(prog_id + L"\\CLSID", class_id);
  if (SUCCEEDED(result)) result = SetDefaultValue(ClassKey(), kLibrary.class_name);
  // No ThreadingModel: COM then keeps every Roster in the process's main apartment, on the one thread
  // that owns the dialog, and marshals calls from elsewhere to it.
  if (SUCCEEDED(result)) result = SetDefaultValue(ClassKey() + L"\\InprocServer32", path);
  if (SUCCEEDED(result)) result = SetDefaultValue(ClassKey() + L"\\ProgID", prog_id);
  if (SUCCEEDED(result)) result = RegisterTypeLibrary(path);
  return result;
}

HRESULT UnregisterServer() {
  // The neutral locale's entry goes first: the platform keeps a library's version key while it holds
  // other locales.
  HRESULT result = DeleteTree(NeutralLocaleKey() + L"\\" + kOwnSystem.key);
  if (SUCCEEDED(result)) result = DeleteIfEmpty(NeutralLocaleKey());
  const bool shared = OtherBuildRegistered();
  if (SUCCEEDED(result)) result = shared ? UnregisterOwnTypeLibraryPath() : UnregisterTypeLibrary();
  if (SUCCEEDED(result)) result = DeleteTree(ClassKey());
  // One programmatic identifier serves both builds' views: it goes with the last of them.
  if (SUCCEEDED(result) && !shared) result = DeleteTree(ProgId());
  return result;
}

}  // namespace roster
