/*
 * Converts names and numbers between UTF-16 and the bytes of the directory file, in whichever code
 * page the caller passes. Each conversion through the platform runs twice, first to learn the size
 * and then to fill a buffer of that size.
 */
#include "directory_text.h"

#include "directory_file.h"
#include "directory_format.h"
#include "exact_ansi_text.h"
#include "last_error.h"

namespace {

HRESULT Utf8Text(std::wstring_view text, std::string& bytes) {
  bytes.clear();
  // The platform call fails on a length of 0, so empty text is answered here; FromFileText does
  // the same.
  if (text.empty()) return S_OK;
  const int length = static_cast<int>(text.size());
  // The flag makes half a surrogate pair an error, which ToFileText reports as not storable, where
  // U+FFFD would otherwise be written.
  const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size == 0) return LastError();
  bytes.resize(static_cast<size_t>(size));
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), length, bytes.data(), size, nullptr, nullptr);
  return S_OK;
}

}  // namespace

HRESULT ToFileText(std::wstring_view text, UINT code_page, std::string& bytes) {
  const HRESULT converted = code_page == CP_UTF8 ? Utf8Text(text, bytes) : ExactAnsiText(text, bytes);
  return converted == HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION) ? E_DIRECTORY_TEXT_NOT_STORABLE : converted;
}

HRESULT AppendEntryText(std::string& file, std::wstring_view name, std::wstring_view number, UINT code_page) {
  std::string name_bytes;
  std::string number_bytes;
  HRESULT result = ToFileText(name, code_page, name_bytes);
  if (SUCCEEDED(result)) result = ToFileText(number, code_page, number_bytes);
  if (FAILED(result)) return result;
  // Both fields are checked before the line is appended, so `file` never gains half an entry.
  if (!directory_format::IsStorableField(name_bytes) || !directory_format::IsStorableField(number_bytes)) {
    return E_DIRECTORY_TEXT_NOT_STORABLE;
  }
  directory_format::AppendEntryLine(file, name_bytes, number_bytes);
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
  // SysAllocStringLen adds room for the terminating NUL itself, so `size` counts characters only.
  BSTR converted = SysAllocStringLen(nullptr, size);
  if (!converted) return E_OUTOFMEMORY;
  MultiByteToWideChar(code_page, 0, bytes.data(), length, converted, size);
  text.Reset(converted);
  return S_OK;
}
