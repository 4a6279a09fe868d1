// Texts read from a module's string table, with their arguments put in.
#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "string_table.h"
#include "string_table_texts.h"

namespace {

TEST(CodeModule, IsTheProgramForTheProgramsOwnCode) { EXPECT_EQ(CodeModule(), GetModuleHandleW(nullptr)); }

TEST(LoadText, PutsInEachArgumentWhereTheTextSaysAndNothingElse) {
  struct Case {
    const char* name;
    UINT id;
    std::initializer_list<std::wstring_view> arguments;
    std::wstring expected;
  };
  const Case cases[] = {
      {"a text without arguments, as stored", IDS_PLAIN, {}, L"Entry modified. OK to discard?"},
      {"arguments in order", IDS_IN_ORDER, {L"Ann", L"555-0100"}, L"The number of Ann is 555-0100."},
      {"arguments in another order", IDS_REORDERED, {L"Ann", L"555-0100"}, L"555-0100 is the number of Ann."},
      {"an argument is not read again", IDS_IN_ORDER, {L"%2", L"%1"}, L"The number of %2 is %1."},
      {"a % that names no argument passed stays", IDS_PERCENT_SIGNS, {L"Ann", L"Bob"},
       L"100% of Ann, %x, %0, %3 and %"},
      {"placeholders without arguments stay", IDS_IN_ORDER, {}, L"The number of %1 is %2."},
      {"quotes, backslashes and line ends of the script", IDS_QUOTED_PATH, {L"phone.dat"},
       L"The file \"phone.dat\" in C:\\Book\\ does not exist.\n\nTry again."},
      {"a text the module does not have", 999, {L"Ann"}, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadText(CodeModule(), c.id, c.arguments), c.expected);
  }
}

}  // namespace
