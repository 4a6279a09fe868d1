// What the directory benchmarks share: the setting pointed at a file of their own, and medians.
#pragma once

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "directory_file.h"

namespace bench {

inline std::optional<std::wstring> StoredSetting() {
  wchar_t value[4096];
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, kDirectorySettingKey, kDirectorySettingValue, RRF_RT_REG_SZ, nullptr, value,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value);
}

inline void StoreSetting(const std::wstring& path) {
  RegSetKeyValueW(HKEY_CURRENT_USER, kDirectorySettingKey, kDirectorySettingValue, REG_SZ, path.c_str(),
                  static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
}

// Points the setting at `path` while it lives, then puts the user's own setting back.
class SettingOverride {
 public:
  explicit SettingOverride(const std::wstring& path) : previous_(StoredSetting()) { StoreSetting(path); }
  ~SettingOverride() {
    if (previous_) {
      StoreSetting(*previous_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kDirectorySettingKey, kDirectorySettingValue);
    }
  }
  SettingOverride(const SettingOverride&) = delete;
  SettingOverride& operator=(const SettingOverride&) = delete;

 private:
  std::optional<std::wstring> previous_;
};

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench
