// Conversion between automation strings and the 8-bit text of the system's ANSI code page.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "bstr.h"

// A writable, null-terminated copy of `text` in the ANSI code page; characters the code page cannot
// hold become its default character.
std::vector<char> ToAnsi(std::wstring_view text);
// The same copy where every character of `text` has its own in the code page; none otherwise.
std::optional<std::vector<char>> ToAnsiExactly(std::wstring_view text);

// The null-terminated text at the start of `ansi`, back as an automation string.
Bstr FromAnsi(const std::vector<char>& ansi);
