// Wide text as a test's failure message or log line prints it.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

std::string Utf8(std::wstring_view text);

}  // namespace test_support
