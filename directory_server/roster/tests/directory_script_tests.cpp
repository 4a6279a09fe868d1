// Directory through the system's script host, in JScript and in VBScript, each script a process of its
// own with the Telephone Book driven from outside: what a script's author sees come back.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "directory_setting_owner.h"
#include "directory_test_files.h"
#include "environment.h"
#include "files.h"
#include "roster_test_support.h"
#include "telephone_book_window.h"
#include "utf8.h"
#include "wait.h"

namespace {

using directory_test::EntryLine;
using directory_test::NameOf;
using directory_test::NumberedEntries;
using directory_test::NumberOf;
using roster_test::DialogView;
using roster_test::DialogWindow;
using test_support::ChildProcess;
using test_support::Quoted;
using test_support::Utf8;

constexpr std::chrono::seconds kExitLimit{60};

enum class Language { kJScript, kVBScript };

std::wstring ScriptPath(Language language) {
  return test_support::Environment(language == Language::kJScript ? L"DIRECTORY_TEST_JS" : L"DIRECTORY_TEST_VBS");
}

std::wstring Numbered(int slot) { return NameOf(slot) + L"|" + NumberOf(slot); }

std::wstring NumberedLines(int first, int count) {
  std::wstring lines;
  for (int slot = first; slot < first + count; ++slot) lines += (lines.empty() ? L"" : L"\n") + Numbered(slot);
  return lines;
}

class DirectoryScript : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(registration_.result(), S_OK); }
  void TearDown() override {
    DeleteFileW(path_.c_str());
    DeleteFileW(output_.c_str());
  }

  void WriteDirectory(const std::string& bytes) { ASSERT_TRUE(directory_test::WriteBytes(path_, bytes)); }

  // Starts the test script in `language` with the system's script host; it writes its answers to
  // `output`.
  ChildProcess Run(Language language, const std::wstring& arguments, const std::wstring& output) {
    DeleteFileW(output.c_str());
    return ChildProcess(Quoted(test_support::SystemProgram(L"cscript.exe")) + L" //nologo " +
                        Quoted(ScriptPath(language)) + L" " + Quoted(output) + L" " + arguments);
  }
  ChildProcess Run(Language language, const std::wstring& arguments) { return Run(language, arguments, output_); }

  // Waits for the script to end by itself, then gives what it wrote (a UTF-16 file with its mark).
  std::optional<std::wstring> Answers(ChildProcess& script) { return Answers(script, output_); }
  std::optional<std::wstring> Answers(ChildProcess& script, const std::wstring& output) {
    EXPECT_TRUE(script.WaitForExit(kExitLimit)) << "the script hangs";
    EXPECT_EQ(script.ExitCode(), 0u);
    const std::optional<std::string> bytes = directory_test::ReadBytes(output);
    if (!bytes || bytes->size() < 2 || bytes->size() % 2 != 0) return std::nullopt;
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes->data()) + 1, bytes->size() / 2 - 1);
  }

  const std::wstring path_ = test_support::TemporaryFilesFolder() + L"directory_script_test_" +
                             std::to_wstring(GetCurrentProcessId()) + L".dat";
  const std::wstring output_ = test_support::TemporaryFilesFolder() + L"directory_script_answers_" +
                               std::to_wstring(GetCurrentProcessId()) + L".txt";
  directory_test::DirectorySetting setting_{path_};
  roster_test::Registration registration_;
};

// What the person does in the Telephone Book while the script waits in Choose.
enum class Person { kAway, kAcceptsTheSecond, kCancels };

struct Call {
  const char* what;
  Language language;
  std::wstring arguments;
  int entries;  // in the directory file; -1 for no file
  Person person;
  std::wstring answers;
};

// Every answer a script gets, in each language: the entry chosen or none, every entry of a full book in
// order through For Each and through JScript's Enumerator, an entry found or none, an entry by its
// number, and failures with the texts that name what failed.
TEST_F(DirectoryScript, GetsEachAnswerOfTheDirectoryInEitherLanguage) {
  const std::wstring file = L"the directory file \"" + path_ + L"\"";
  const Call calls[] = {
      {"a JScript Choose, accepted", Language::kJScript, L"choose", 3, Person::kAcceptsTheSecond, Numbered(1)},
      {"a JScript Choose, cancelled", Language::kJScript, L"choose", 3, Person::kCancels, L"null"},
      {"a VBScript Choose, accepted", Language::kVBScript, L"choose", 3, Person::kAcceptsTheSecond, Numbered(1)},
      {"a VBScript Choose, cancelled", Language::kVBScript, L"choose", 3, Person::kCancels, L"Nothing"},
      {"JScript's Enumerator", Language::kJScript, L"list", 257, Person::kAway, NumberedLines(0, 257)},
      {"VBScript's For Each", Language::kVBScript, L"list", 257, Person::kAway, NumberedLines(0, 257)},
      {"a JScript Find of a name there", Language::kJScript, L"find " + Quoted(NameOf(200)), 257, Person::kAway,
       Numbered(200)},
      {"a JScript Find of a name not there", Language::kJScript, L"find " + Quoted(L"Name 257"), 257, Person::kAway,
       L"null"},
      {"a VBScript Find of a name there", Language::kVBScript, L"find " + Quoted(NameOf(0)), 3, Person::kAway,
       Numbered(0)},
      {"a VBScript Find of a name not there", Language::kVBScript, L"find " + Quoted(L"Name"), 3, Person::kAway,
       L"Nothing"},
      {"the default member in VBScript", Language::kVBScript, L"item 2", 3, Person::kAway, Numbered(2)},
      {"JScript's count", Language::kJScript, L"count", 3, Person::kAway, L"3"},
      {"an Item past the end in JScript", Language::kJScript, L"item 3", 3, Person::kAway,
       L"error 0x8002000B||There is no entry 3 in " + file + L": it holds 3 entries, numbered from 0 to 2."},
      {"a JScript call without a file", Language::kJScript, L"count", -1, Person::kAway,
       L"error 0x80070002||The directory file \"" + path_ + L"\" does not exist."},
      {"a VBScript Choose without a file", Language::kVBScript, L"choose", -1, Person::kAway,
       L"error 0x80070002|RosterLib.Directory|The directory file \"" + path_ + L"\" does not exist."},
      {"a VBScript Add of a name that the file's code page cannot store", Language::kVBScript,
       L"add \u0418\u0432\u0430\u043d 1", 3, Person::kAway,
       L"error 0x80040201|RosterLib.Directory|The new entry \"\u0418\u0432\u0430\u043d\" cannot be saved in " + file +
           L": its name or number holds a double quote, a line break or a character that the directory file cannot "
           L"store. The file was left as it was."},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.what);
    DeleteFileW(path_.c_str());
    if (call.entries >= 0) WriteDirectory(NumberedEntries(call.entries));
    ChildProcess script = Run(call.language, call.arguments);
    ASSERT_TRUE(script.started());
    if (call.person == Person::kAway) {
      test_support::WaitUntil([&] { return script.ExitCode() != STILL_ACTIVE || DialogWindow::Find(script.id()); },
                              kExitLimit);
      EXPECT_FALSE(DialogWindow::Find(script.id())) << "the dialog came up";
    } else {
      const DialogWindow dialog = DialogWindow::Await(script.id());
      ASSERT_TRUE(dialog) << "no Telephone Book came up";
      if (call.person == Person::kAcceptsTheSecond) {
        ASSERT_TRUE(dialog.ScrollDownTo(NameOf(1)));
        EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
      } else {
        EXPECT_TRUE(DialogWindow::Press(dialog.cancel()));
      }
    }
    const std::optional<std::wstring> answers = Answers(script);
    ASSERT_TRUE(answers) << "the script wrote nothing";
    EXPECT_EQ(Utf8(*answers), Utf8(call.answers));
  }
}

// The entry a script adds is in the file at once: the dialog that the script shows next has it last.
TEST_F(DirectoryScript, AnEntryThatAScriptAddsIsTheLastTheDialogShows) {
  WriteDirectory(NumberedEntries(3));
  ChildProcess script = Run(Language::kJScript, L"add-then-choose " + Quoted(L"Dana Doe") + L" 555-0199");
  ASSERT_TRUE(script.started());
  const DialogWindow dialog = DialogWindow::Await(script.id());
  ASSERT_TRUE(dialog) << "no Telephone Book came up";
  ASSERT_TRUE(dialog.Step(3));
  EXPECT_EQ(dialog.Now(), (DialogView{L"Dana Doe", L"555-0199", false, 3, 3}));
  EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
  const std::optional<std::wstring> answers = Answers(script);
  ASSERT_TRUE(answers);
  EXPECT_EQ(Utf8(*answers), "added\nDana Doe|555-0199");
  EXPECT_EQ(directory_test::ReadBytes(path_), NumberedEntries(3) + EntryLine("Dana Doe", "555-0199"));
}

// A script's Add while another program has the Telephone Book open, then that program's own Add: the
// file keeps both entries, each once, in the order they were made, and the dialog shows the file's.
TEST_F(DirectoryScript, AnAddWhileAnotherProgramHasTheDialogOpenAndAddsTooKeepsBothEntries) {
  WriteDirectory(NumberedEntries(3));
  const std::wstring holder_output = output_ + L".holder";
  ChildProcess holder = Run(Language::kVBScript, L"choose", holder_output);
  ASSERT_TRUE(holder.started());
  const DialogWindow dialog = DialogWindow::Await(holder.id());
  ASSERT_TRUE(dialog) << "no Telephone Book came up";
  ASSERT_TRUE(dialog.TypeEntry(L"Carol", L"555-0303"));

  ChildProcess adder = Run(Language::kJScript, L"add Dave 555-0404");
  ASSERT_TRUE(adder.started());
  const std::optional<std::wstring> added = Answers(adder);
  ASSERT_TRUE(added);
  EXPECT_EQ(Utf8(*added), "added");

  ASSERT_TRUE(dialog.AddAndWait()) << "the entry was not added";
  EXPECT_EQ(dialog.Now(), (DialogView{L"Carol", L"555-0303", false, 4, 4})) << "the file's five entries, Carol last";
  ASSERT_TRUE(dialog.Step(-1));
  EXPECT_EQ(dialog.Name(), L"Dave");
  EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
  const std::optional<std::wstring> chosen = Answers(holder, holder_output);
  DeleteFileW(holder_output.c_str());
  ASSERT_TRUE(chosen);
  EXPECT_EQ(Utf8(*chosen), "Dave|555-0404");
  EXPECT_EQ(directory_test::ReadBytes(path_),
            NumberedEntries(3) + EntryLine("Dave", "555-0404") + EntryLine("Carol", "555-0303"));
}

}  // namespace
