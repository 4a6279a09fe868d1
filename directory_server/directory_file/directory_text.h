// Names and numbers as the directory file holds them: 8-bit text in the ANSI code page, or UTF-8 in a
// file that begins with the UTF-8 mark.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "bstr.h"

// Into the ANSI code page; E_DIRECTORY_TEXT_NOT_STORABLE when a character has no exact match there.
HRESULT ToFileText(std::wstring_view text, std::string& bytes);

// From `code_page` (CP_ACP or CP_UTF8); a byte sequence that is no character becomes U+FFFD.
HRESULT FromFileText(std::string_view bytes, UINT code_page, Bstr& text);
