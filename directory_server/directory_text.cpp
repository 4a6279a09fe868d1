/*
 * Converts text between UTF-16 and the file's bytes, calling the platform once to measure and once
 * to fill. Empty text is answered first, because the platform calls reject a length of 0 and their
 * result of 0 means failure.
 */
#include "directory_text.h"

#include "directory_file.h"
#include "disk_file.h"

HRESULT ToFileText(std::wstring_view text, std::string& bytes) {
  bytes.clear();
  if (text.empty()) return S_OK;
  const UINT code_page = GetACP();
  // UTF-8 represents everything and accepts neither the best-fit flag nor the default-character report.
  const bool utf8 = code_page == CP_UTF8;
  // Without the best-fit flag a character could turn into a mere look-alike and go unreported.
  // Under UTF-8 the flag makes an unpaired surrogate fail instead of being replaced.
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* report_default = utf8 ? nullptr : &used_default;
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(code_page, flags, text.data(), length, nullptr, 0, nullptr, report_default);
  if (size == 0) {
    return GetLastError() == ERROR_NO_UNICODE_TRANSLATION ? E_DIRECTORY_TEXT_NOT_STORABLE : LastError();
  }
  if (used_default) return E_DIRECTORY_TEXT_NOT_STORABLE;
  bytes.resize(size);
  WideCharToMultiByte(code_page, flags, text.data(), length, bytes.data(), size, nullptr, nullptr);
  return S_OK;
}

HRESULT FromFileText(std::string_view bytes, UINT code_page, Bstr& text) {
  if (bytes.empty()) {
    text.Reset();
    return S_OK;
  }
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0);
  if (size == 0) return LastError();
  BSTR converted = SysAllocStringLen(nullptr, size);
  if (!converted) return E_OUTOFMEMORY;
  MultiByteToWideChar(code_page, 0, bytes.data(), length, converted, size);
  // Reached only after the allocation succeeded, so a failure leaves `text` unchanged.
  text.Reset(converted);
  return S_OK;
}
