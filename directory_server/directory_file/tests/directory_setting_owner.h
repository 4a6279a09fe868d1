// The directory setting, HKCU\Software\RosterLib\Database value File, as tests point it at files of
// their own. The place is written out here as published, so that a library reading another one shows.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace directory_test {

// Sets, as a string of `kind` (REG_SZ or REG_EXPAND_SZ), or removes the setting.
void SetSetting(const std::wstring& path, DWORD kind = REG_SZ);
void ClearSetting();
// Puts a number (REG_DWORD) where the path's text belongs.
void SetSettingToNumber(DWORD number);
// The setting's value, or none when it is not set.
std::optional<std::wstring> ReadSetting();

// Points the setting at `path` for the owner's life, then puts the user's setting back (or removes it
// when there was none).
class DirectorySetting {
 public:
  explicit DirectorySetting(const std::wstring& path);
  ~DirectorySetting();
  DirectorySetting(const DirectorySetting&) = delete;
  DirectorySetting& operator=(const DirectorySetting&) = delete;

  // Points the setting somewhere else; the user's setting still comes back at the end.
  void PointAt(const std::wstring& path) { SetSetting(path); }

 private:
  std::optional<std::wstring> saved_;
};

}  // namespace directory_test
