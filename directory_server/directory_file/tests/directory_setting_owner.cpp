/*
 * Reads, writes and deletes one per-user registry value, which an owner object captures on
 * construction and restores on destruction.
 */
#include "directory_setting_owner.h"

#include <windows.h>

namespace directory_test {
namespace {

constexpr wchar_t kSettingKey[] = L"Software\\RosterLib\\Database";
constexpr wchar_t kSettingValue[] = L"File";

}  // namespace

void SetSetting(const std::wstring& path, DWORD kind) {
  // The size counts the whole string plus its terminator, so a null inside the path is stored too;
  // three characters take (3 + 1) * 2 = 8 bytes.
  RegSetKeyValueW(HKEY_CURRENT_USER, kSettingKey, kSettingValue, kind, path.c_str(),
                  static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
}

void SetSettingToNumber(DWORD number) {
  RegSetKeyValueW(HKEY_CURRENT_USER, kSettingKey, kSettingValue, REG_DWORD, &number, sizeof number);
}

void ClearSetting() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettingKey, kSettingValue); }

std::optional<std::wstring> ReadSetting() {
  wchar_t value[MAX_PATH * 2];
  DWORD size = sizeof value;
  // Any failure counts as not set, including a number or text too long for the buffer.
  if (RegGetValueW(HKEY_CURRENT_USER, kSettingKey, kSettingValue, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(value);
}

// The initialiser runs before the body, so the old value is read before being overwritten.
DirectorySetting::DirectorySetting(const std::wstring& path) : saved_(ReadSetting()) { SetSetting(path); }

DirectorySetting::~DirectorySetting() {
  if (saved_) {
    SetSetting(*saved_);
  } else {
    ClearSetting();
  }
}

}  // namespace directory_test
