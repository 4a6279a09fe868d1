#include "directory_text.h"

#include "directory_file.h"
#include "exact_ansi_text.h"
#include "last_error.h"

HRESULT ToFileText(std::wstring_view text, std::string& bytes) {
  const HRESULT converted = ExactAnsiText(text, bytes);
  return converted == HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION) ? E_DIRECTORY_TEXT_NOT_STORABLE : converted;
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
  text.Reset(converted);
  return S_OK;
}
