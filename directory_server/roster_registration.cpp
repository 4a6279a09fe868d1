// Self-registration: the programmatic identifier, the class key with its in-process server, and the type
// library with its interface through the platform's type-library registration.
#include <windows.h>
#include <oleauto.h>

#include <string>

#include "com_ptr.h"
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

bool TypeLibraryRegistered() {
  const std::wstring path = L"TypeLib\\" + Text(kLibrary.library_id) + L"\\" +
                            std::to_wstring(kLibrary.major_version) + L"." + std::to_wstring(kLibrary.minor_version);
  RegistryKey key;
  return RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

HRESULT RegisterTypeLibrary(const std::wstring& path) {
  ComPtr<ITypeLib> library;
  const std::wstring resource = path + L"\\" + std::to_wstring(kLibrary.type_library_resource);
  const HRESULT loaded = LoadTypeLibEx(resource.c_str(), REGKIND_NONE, library.Receive());
  if (FAILED(loaded)) return loaded;
  std::wstring registered_path = path;
  return RegisterTypeLib(library.get(), registered_path.data(), nullptr);
}

}  // namespace

HRESULT RegisterServer() {
  const std::wstring path = ModulePath();
  if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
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
  HRESULT result = S_OK;
  if (TypeLibraryRegistered()) {
    result = UnRegisterTypeLib(kLibrary.library_id, kLibrary.major_version, kLibrary.minor_version, kLibrary.locale,
                               SYS_WIN32);
  }
  if (SUCCEEDED(result)) result = DeleteTree(ClassKey());
  if (SUCCEEDED(result)) result = DeleteTree(ProgId());
  return result;
}

}  // namespace roster
