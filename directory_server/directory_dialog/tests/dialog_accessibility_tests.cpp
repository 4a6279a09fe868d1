// What a screen reader hears for the dialog's controls, asked by another process through the platform's
// accessibility interface: each box named after its own label, the scroll bar named too, the buttons
// after their captions.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "dialog_fixture.h"
#include "environment.h"
#include "files.h"
#include "utf8.h"

namespace dialog_test {
namespace {

using test_support::Quoted;

// The names of `windows` as the accessibility probe of ACCESSIBLE_NAMES reads them, one a window; none
// when the probe did not run to its end.
std::optional<std::vector<std::string>> AccessibleNames(const std::vector<HWND>& windows) {
  const test_support::ScratchFolder folder(L"accessible_names");
  const std::wstring output = folder.path() + L"names.txt";
  std::wstring command = Quoted(test_support::Environment(L"ACCESSIBLE_NAMES")) + L" " + Quoted(output);
  for (HWND window : windows) {
    wchar_t handle[24];
    std::swprintf(handle, 24, L" %lx", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
    command += handle;
  }
  test_support::ChildProcess probe(command);
  if (!probe.WaitForExit(test_support::kDefaultWait) || probe.ExitCode() != 0) return std::nullopt;
  const std::optional<std::string> text = test_support::ReadBytes(output);
  if (!text) return std::nullopt;
  std::vector<std::string> names;
  for (size_t start = 0, end; (end = text->find('\n', start)) != std::string::npos; start = end + 1)
    names.push_back(text->substr(start, end - start));
  return names;
}

using DialogAccessibility = DialogTest;

TEST_F(DialogAccessibility, EachBoxIsNamedAfterItsOwnLabelAndTheScrollBarHasAName) {
  WriteDirectory(NumberedEntries(3));
  ShowWhile([&] {
    const std::optional<std::vector<std::string>> names = AccessibleNames(
        {dialog_->Aname.hwnd(), dialog_->Phone.hwnd(), dialog_->VScroll1.hwnd(), dialog_->Accept.hwnd()});
    ASSERT_TRUE(names) << "the accessibility probe did not run";
    EXPECT_EQ(*names, (std::vector<std::string>{"Name:", "Phone:", "Entry", "Accept"}));
  });
}

}  // namespace
}  // namespace dialog_test
