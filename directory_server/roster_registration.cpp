// Self-registration: the programmatic identifier, the class key with its in-process server, and the type
// library with its interface through the platform's type-library registration.
#include <windows.h>
#include <oleauto.h>

#include <string>

#include "com_ptr.h"
#include "lent_description.h"
#include "registry_key.h"
#include "roster_private.h"

namespace roster {
namespace {

std::wstring Text(const GUID& id) {
  wchar_t text[40] = L"";
  StringFromGUID2(id, text, 40);
  return text;
}

std::wstring ClassKey() { return L"CLSID\\" + Text(kLibrary.class_id); }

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

std::wstring TypeLibraryVersionKey() {
  return L"TypeLib\\" + Text(kLibrary.library_id) + L"\\" + std::to_wstring(kLibrary.major_version) + L"." +
         std::to_wstring(kLibrary.minor_version);
}

// The platform's marshaler of automation interfaces finds a library under the neutral locale only, so
// the path stands there as well as under the library's own locale; without it no call could reach a
// Roster from another apartment.
std::wstring NeutralLocaleKey() { return TypeLibraryVersionKey() + L"\\0"; }

bool TypeLibraryRegistered() {
  RegistryKey key;
  return RegOpenKeyExW(HKEY_CLASSES_ROOT, TypeLibraryVersionKey().c_str(), 0, KEY_READ, key.Receive()) ==
         ERROR_SUCCESS;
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
  return SetDefaultValue(NeutralLocaleKey() + L"\\win32", path);
}

}  // namespace

HRESULT RegisterServer() {
  const std::wstring path = ModulePath();
  if (path.empty()) return GetLastError() ? HRESULT_FROM_WIN32(GetLastError()) : E_FAIL;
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
  HRESULT result = DeleteTree(NeutralLocaleKey());
  if (SUCCEEDED(result) && TypeLibraryRegistered()) {
    result = UnRegisterTypeLib(kLibrary.library_id, kLibrary.major_version, kLibrary.minor_version, kLibrary.locale,
                               SYS_WIN32);
  }
  if (SUCCEEDED(result)) result = DeleteTree(ClassKey());
  if (SUCCEEDED(result)) result = DeleteTree(ProgId());
  return result;
}

}  // namespace roster
