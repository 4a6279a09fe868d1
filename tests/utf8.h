// Wide text as a test's failure message prints it.
#pragma once

#include <string>

namespace test_support {

std::string Utf8(const std::wstring& text);

}  // namespace test_support
