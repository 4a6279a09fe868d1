#include "directory_hold.h"

#include <cstdint>
#include <string_view>

#include "directory_file.h"
#include "disk_file.h"
#include "last_error.h"

namespace {

constexpr wchar_t kNamePrefix[] = L"Global\\RosterLib.DirectoryFile.";

std::wstring Hexadecimal(std::uint64_t value) {
  static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
  std::wstring text(16, L'0');
  for (size_t digit = text.size(); digit-- > 0; value >>= 4) text[digit] = kDigits[value & 0xF];
  return text;
}

// As the file system compares names: without regard to case.
std::wstring InUpperCase(const std::wstring& text) {
  std::wstring upper(text.size(), L'\0');
  const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                                   upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
  return length == static_cast<int>(text.size()) ? upper : text;
}

// A name may be shorter than a path may be; two paths that meet in one hash only share a hold.
std::uint64_t Fnv1a(std::wstring_view text) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const wchar_t unit : text) {
    hash = (hash ^ static_cast<std::uint16_t>(unit)) * 0x100000001B3ull;
  }
  return hash;
}

}  // namespace

std::wstring DirectoryHoldName(const std::wstring& path) {
  return kNamePrefix + Hexadecimal(Fnv1a(InUpperCase(WithoutExtendedPrefix(DirectoryFullPath(path)))));
}

HRESULT DirectoryHold::Take(const std::wstring& path) {
  // A program of another user that holds the hold at this moment has made the mutex for its own user.
  mutex_ = UniqueHandle(CreateMutexW(nullptr, TRUE, DirectoryHoldName(path).c_str()));
  if (!mutex_) return GetLastError() == ERROR_ACCESS_DENIED ? E_DIRECTORY_HELD : LastError();
  // Made just now, it is this program's already; one that was there is waited for.
  if (GetLastError() != ERROR_ALREADY_EXISTS) {
    held_ = true;
    return S_OK;
  }
  switch (WaitForSingleObject(mutex_.get(), kLongestHoldWait)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
      held_ = true;
      return S_OK;
    case WAIT_TIMEOUT:
      return E_DIRECTORY_HELD;
    default:
      return LastError();
  }
}

DirectoryHold::~DirectoryHold() {
  if (held_) ReleaseMutex(mutex_.get());
}
