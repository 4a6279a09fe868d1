// The test process's environment variables, through which ctest hands the tests the built files' paths.
#pragma once

#include <string>

namespace test_support {

// The variable's value; empty when it is not set.
std::wstring Environment(const wchar_t* name);

}  // namespace test_support
