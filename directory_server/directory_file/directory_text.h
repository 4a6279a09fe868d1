// Names and numbers as the directory file holds them: 8-bit text in the ANSI code page, or UTF-8 in a
// file that begins with the UTF-8 mark.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "bstr.h"

// Into `code_page` (CP_ACP or CP_UTF8); E_DIRECTORY_TEXT_NOT_STORABLE when a character has no exact match
// in the ANSI code page, or is half of a surrogate pair, which UTF-8 cannot hold.
HRESULT ToFileText(std::wstring_view text, UINT code_page, std::string& bytes);

// Appends the line of one entry in `code_page`; E_DIRECTORY_TEXT_NOT_STORABLE, with `file` as it was,
// when the code page cannot hold the name or the number, or either holds a quote or a line break.
HRESULT AppendEntryText(std::string& file, std::wstring_view name, std::wstring_view number, UINT code_page);

// From `code_page` (CP_ACP or CP_UTF8); a byte sequence that is no character becomes U+FFFD.
HRESULT FromFileText(std::string_view bytes, UINT code_page, Bstr& text);
