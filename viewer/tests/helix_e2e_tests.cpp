// The real helix.exe, started as a user starts it and driven with real key presses: the document
// commands, the profile file, the keys that do nothing, the about box and the exit.
#include <gtest/gtest.h>

#include <windows.h>

#include <dlgs.h>

#include <string>
#include <vector>

#include "case_name.h"
#include "child_process.h"
#include "files.h"
#include "gui_driver.h"
#include "keyboard.h"
#include "process_windows.h"
#include "unique_handle.h"
#include "utf8.h"
#include "wait.h"

namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::FindProcessWindow;
using test_support::PressKeys;
using test_support::Utf8;
using test_support::WaitUntil;
using test_support::WindowText;

// The caption without a named document. It is also how Helix finds the main window at start-up, so
// a program with another caption would seem to have no window.
constexpr wchar_t kUntitled[] = L"Untitled - helix";

std::wstring WindowsFolder() {
  wchar_t folder[MAX_PATH];
  GetWindowsDirectoryW(folder, MAX_PATH);
  return folder;
}

std::wstring ProfilePath() { return WindowsFolder() + L"\\helix.INI"; }

std::wstring ReadProfile(const wchar_t* section, const wchar_t* entry) {
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, ProfilePath().c_str());  // drop any cached copy
  wchar_t value[MAX_PATH] = L"";
  GetPrivateProfileStringW(section, entry, L"<none>", value, MAX_PATH, ProfilePath().c_str());
  return value;
}

// Asks for one entry more than the four that the list is expected to keep, so the tests can see
// that no fifth was written.
std::vector<std::wstring> RecentFiles() {
  std::vector<std::wstring> files;
  for (const wchar_t* entry : {L"File1", L"File2", L"File3", L"File4", L"File5"}) {
    files.push_back(ReadProfile(L"Recent File List", entry));
  }
  return files;
}

// A folder of the test's own for documents, emptied and removed at the end.
class Folder {
 public:
  Folder() : path_(test_support::TemporaryFilesFolder() + L"helix_e2e\\") {
    test_support::RemoveTree(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~Folder() { test_support::RemoveTree(path_); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // A file of the folder with this content, or just its path when `content` is null.
  std::wstring File(const std::wstring& name, const char* content = "") const {
    const std::wstring path = path_ + name;
    if (content) test_support::WriteBytes(path, content);
    return path;
  }

 private:
  std::wstring path_;
};

// What a file holds; empty when it cannot be read.
std::string Contents(const std::wstring& path) { return test_support::ReadBytes(path).value_or(""); }

// One run of helix.exe with a fresh profile; the program is stopped, and the profile removed, at the end.
class Helix {
 public:
  explicit Helix(const std::wstring& arguments = L"", int show_window = -1, bool keep_profile = false)
      : program_(Start(arguments, show_window, keep_profile)), main_(program_.WaitForWindow(kUntitled)) {}
  ~Helix() { program_.Stop(); }
  Helix(const Helix&) = delete;
  Helix& operator=(const Helix&) = delete;

  HWND main() const { return main_; }
  DWORD id() const { return program_.id(); }
  std::wstring Caption() const { return WindowText(main_); }

  // Keys pressed in the main window, and a bounded wait for their visible effect; lost keys are pressed
  // once more.
  bool Press(const std::vector<WORD>& keys, const std::function<bool()>& effect, const std::string& what) const {
    return test_support::PressKeysAndWait(main_, keys, effect, what);
  }
  // Keys whose handling shows nothing; a later action's effect proves that they were handled in turn.
  void PressWithoutEffect(const std::vector<WORD>& keys) const {
    // Keys go to the window that has the focus. The ASSERT ends this function but not the calling
    // test, which goes on with the failure noted.
    ASSERT_TRUE(test_support::FocusWindow(main_));
    PressKeys(keys);
  }

  // A dialog of the program with this title, or null.
  HWND FindDialog(const std::wstring& title) const { return FindProcessWindow(program_.id(), title, L"#32770"); }
  // A dialog of the program with this title, once it is shown; null when none comes.
  HWND WaitForDialog(const std::wstring& title) const {
    HWND dialog = nullptr;
    WaitUntil([&] { return (dialog = FindDialog(title)) != nullptr; });
    return dialog;
  }
  bool WaitForCaption(const std::wstring& caption) const {
    return WaitUntil([&] { return Caption() == caption; });
  }
  // A closed dialog may be destroyed or merely hidden, and both count as gone.
  static bool Gone(HWND dialog) { return !IsWindow(dialog) || !IsWindowVisible(dialog); }
  bool DialogGone(HWND dialog) const {
    return WaitUntil([&] { return Gone(dialog); });
  }
  // #32768 is the system's window class for menus, as #32770 is for dialogs.
  bool MenuShown() const { return FindProcessWindow(program_.id(), L"", L"#32768") != nullptr; }

  // Alt and `menu_key` open a menu of the bar, then `item_key` chooses its item; waits for the menu and
  // then for `effect`. An item key that leaves the menu open was lost, and is pressed once more; a menu
  // that closed without the item's effect (the key went elsewhere) is opened and chosen from once more.
  bool ChooseFromMenu(WORD menu_key, WORD item_key, const std::function<bool()>& effect,
                      const std::string& what) const {
    for (int attempt = 1; attempt <= 2; ++attempt) {
      if (!MenuShown() && !Press({VK_MENU, menu_key}, [&] { return MenuShown(); }, "the menu of " + what))
        return false;
      PressKeys({item_key});
      if (WaitUntil(effect, test_support::kInputArrival)) return true;
      if (!MenuShown() && WaitUntil(effect)) return true;
      const char* lost =
          MenuShown() ? ": the item's key left the menu open" : ": the menu closed without the item's effect";
      test_support::Log(what + lost + (attempt == 1 ? "; choosing it once more" : ""));
    }
    return false;
  }

  // The file dialog `title` that `keys` bring up, once it is shown; null when none came.
  HWND OpenFileDialog(const std::vector<WORD>& keys, const std::wstring& title) const {
    HWND dialog = nullptr;
    Press(
        keys, [&] { return (dialog = FindDialog(title)) != nullptr; }, "the \"" + Utf8(title) + "\" dialog");
    return dialog;
  }

  // Types `path` as the file dialog's name and accepts it with Enter; waits for `effect`, by default
  // the dialog's end.
  static bool AcceptFileName(HWND dialog, const std::wstring& path, std::function<bool()> effect = {}) {
    if (!effect) effect = [dialog] { return Gone(dialog); };
    // The name field is a combo box in some file dialogs and a plain edit box in others, so the
    // visible one is taken.
    HWND name = GetDlgItem(dialog, cmb13);
    if (!name || !IsWindowVisible(name)) name = GetDlgItem(dialog, edt1);
    return test_support::ReplaceTypedText(dialog, name, path) &&
           test_support::PressKeysAndWait(dialog, {VK_RETURN}, effect, "Enter in the file dialog");
  }

  // Brings up the file dialog with `keys` and accepts `path` in it.
  void ChooseFile(const std::vector<WORD>& keys, const std::wstring& title, const std::wstring& path) const {
    HWND dialog = OpenFileDialog(keys, title);
    ASSERT_NE(dialog, nullptr) << "no \"" << Utf8(title) << "\" dialog";
    ASSERT_TRUE(AcceptFileName(dialog, path));
  }
  // Opens `path` through Ctrl+O and the open dialog.
  void Open(const std::wstring& path) const { ChooseFile({VK_CONTROL, 'O'}, L"Open", path); }

  // Proves that every key pressed before has been handled without a dialog of its own: the about box,
  // asked for now, comes up over the main window and goes with its OK button.
  bool KeysHandledWithoutQuestion() const {
    // The program takes keys in the order pressed. A question raised by an earlier key would hold
    // the main window disabled, so the Help menu would not open, or would still be visible in the
    // last check.
    HWND about = nullptr;
    if (!ChooseFromMenu('H', 'A', [&] { return (about = FindDialog(L"About helix")) != nullptr; }, "Help, About"))
      return false;
    return test_support::PressButton(GetDlgItem(about, IDOK), [&] { return Gone(about); }) &&
           !test_support::HasOtherVisibleWindow(program_.id(), main_);
  }

  // File, Exit through the menu's keys; true when the program ended by itself.
  bool Exit() {
    // The effect is the end of the process, polled without waiting because ChooseFromMenu does the
    // waiting.
    return ChooseFromMenu('F', 'X', [&] { return program_.WaitForExit(0ms); }, "File, Exit");
  }
  bool WaitForExit() { return program_.WaitForExit(10s); }
  DWORD ExitCode() const { return program_.ExitCode(); }

 private:
  // Static because it runs before program_ exists. The profile goes first, since the program reads
  // its settings and recent files at start-up.
  static ChildProcess Start(const std::wstring& arguments, int show_window, bool keep_profile) {
    if (!keep_profile) ResetProfile();
    std::wstring command = L"\"" + test_support::ExecutableFolder() + L"..\\helix.exe\"";
    if (!arguments.empty()) command += L" " + arguments;
    return ChildProcess(command, L"", show_window);
  }

  ChildProcess program_;
  HWND main_ = nullptr;

 public:
  static void ResetProfile() {
    // Drops the cached copy first, so that nothing of it is written back after the file is
    // deleted.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, ProfilePath().c_str());
    DeleteFileW(ProfilePath().c_str());
  }
};

// Every test leaves the profile as it found none.
class HelixRun : public testing::Test {
 protected:
  // Runs after the test's Helix has gone out of scope, so the program is stopped and can no longer
  // write the profile.
  void TearDown() override { Helix::ResetProfile(); }
  Folder folder_;
};

TEST_F(HelixRun, StartsUntitledWhateverItsCommandLineSays) {
  const std::wstring existing = folder_.File(L"named.txt", "text");
  for (const std::wstring& arguments : {std::wstring(), L"\"" + existing + L"\"", std::wstring(L"/p /dde x y"),
                                        std::wstring(L"-Embedding")}) {
    Helix helix(arguments);
    ASSERT_NE(helix.main(), nullptr) << Utf8(arguments);
    EXPECT_EQ(helix.Caption(), kUntitled);
    EXPECT_TRUE(helix.KeysHandledWithoutQuestion());
    ASSERT_TRUE(helix.Exit());
    EXPECT_EQ(ReadProfile(L"Recent File List", L"File1"), L"<none>") << "nothing was opened";
  }
}

TEST_F(HelixRun, ShowsItsFrameInTheShowStateItWasStartedWith) {
  {
    Helix helix(L"", SW_SHOWMAXIMIZED);
    ASSERT_NE(helix.main(), nullptr);
    EXPECT_TRUE(IsZoomed(helix.main()));
  }
  {
    Helix helix(L"", SW_SHOWMINNOACTIVE);
    ASSERT_NE(helix.main(), nullptr);
    EXPECT_TRUE(IsIconic(helix.main()));
  }
}

TEST_F(HelixRun, NewAsksNothingAndKeepsTheCaption) {
  Helix helix;
  ASSERT_NE(helix.main(), nullptr);
  // New on an untouched document changes nothing visible, so the about box asked for next is what
  // shows that the key was handled.
  helix.PressWithoutEffect({VK_CONTROL, 'N'});
  EXPECT_TRUE(helix.KeysHandledWithoutQuestion());
  EXPECT_EQ(helix.Caption(), kUntitled);
}

TEST_F(HelixRun, OpenTakesAnyFileAndRecordsItFirstAtExit) {
  const std::wstring empty = folder_.File(L"empty.dat");
  const std::wstring text = folder_.File(L"text.txt", "anything at all\r\n");
  Helix helix;
  ASSERT_NE(helix.main(), nullptr);
  HWND dialog = helix.OpenFileDialog({VK_CONTROL, 'O'}, L"Open");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), helix.main());
  HWND read_only = GetDlgItem(dialog, chx1);
  EXPECT_TRUE(read_only == nullptr || !IsWindowVisible(read_only)) << "the read-only box is hidden";
  wchar_t filter[256] = L"";
  GetDlgItemTextW(dialog, cmb1, filter, 256);
  EXPECT_STREQ(filter, L"All Files (*.*)");
  EXPECT_EQ(SendDlgItemMessageW(dialog, cmb1, CB_GETCOUNT, 0, 0), 1) << "the one filter";
  ASSERT_TRUE(Helix::AcceptFileName(dialog, empty));
  EXPECT_TRUE(helix.WaitForCaption(L"empty.dat - helix")) << "an empty file opens";
  helix.Open(text);
  EXPECT_TRUE(helix.WaitForCaption(L"text.txt - helix"));
  EXPECT_EQ(Contents(text), "anything at all\r\n");
  ASSERT_TRUE(helix.Exit());
  // The file opened last stands first, and the entries that were not used are missing rather than
  // empty.
  EXPECT_EQ(RecentFiles(), (std::vector<std::wstring>{text, empty, L"<none>", L"<none>", L"<none>"}));
}

TEST_F(HelixRun, TheRecentFileListKeepsFourMostRecentFirstAcrossRuns) {
  std::vector<std::wstring> files;
  for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt", L"d.txt", L"e.txt"}) files.push_back(folder_.File(name));
  {
    Helix helix;
    ASSERT_NE(helix.main(), nullptr);
    for (const std::wstring& file : files) {
      helix.Open(file);
      // Waiting for the caption, the part after the last backslash, keeps the next Ctrl+O from
      // arriving while this file is still being opened.
      ASSERT_TRUE(helix.WaitForCaption(file.substr(file.find_last_of(L'\\') + 1) + L" - helix"));
    }
    ASSERT_TRUE(helix.Exit());
  }
  // Opened in the order a, b, c, d, e: the list reads e, d, c, b, and a is gone.
  EXPECT_EQ(RecentFiles(), (std::vector<std::wstring>{files[4], files[3], files[2], files[1], L"<none>"}))
      << "the fifth distinct file dropped the oldest";
  {
    Helix helix(L"", -1, true);
    ASSERT_NE(helix.main(), nullptr);
    helix.Open(files[2]);
    ASSERT_TRUE(helix.WaitForCaption(L"c.txt - helix"));
    ASSERT_TRUE(helix.Exit());
  }
  // c was third in e, d, c, b; opening it again gives c, e, d, b, without a second entry for c.
  EXPECT_EQ(RecentFiles(), (std::vector<std::wstring>{files[2], files[4], files[3], files[1], L"<none>"}))
      << "the list was read at start-up and the repeated file moved to the top";
}

TEST_F(HelixRun, SaveOfAnUntitledDocumentWritesAnEmptyFileUnderTheChosenName) {
  const std::wstring saved = folder_.File(L"saved.hlx", nullptr);
  Helix helix;
  ASSERT_NE(helix.main(), nullptr);
  HWND dialog = helix.OpenFileDialog({VK_CONTROL, 'S'}, L"Save As");
  ASSERT_NE(dialog, nullptr);
  wchar_t proposed[MAX_PATH] = L"";
  GetDlgItemTextW(dialog, cmb13, proposed, MAX_PATH);
  if (!proposed[0]) GetDlgItemTextW(dialog, edt1, proposed, MAX_PATH);
  EXPECT_STREQ(proposed, L"Untitled");
  ASSERT_TRUE(Helix::AcceptFileName(dialog, saved));
  ASSERT_TRUE(helix.WaitForCaption(L"saved.hlx - helix"));
  ASSERT_TRUE(test_support::Exists(saved));
  EXPECT_EQ(Contents(saved), "");
  ASSERT_TRUE(helix.Exit());
  EXPECT_EQ(ReadProfile(L"Recent File List", L"File1"), saved);
}

TEST_F(HelixRun, SaveOfAnOpenedDocumentLeavesItsFileAsItIs) {
  const std::wstring kept = folder_.File(L"kept.txt", "content that must stay");
  Helix helix;
  ASSERT_NE(helix.main(), nullptr);
  helix.Open(kept);
  ASSERT_TRUE(helix.WaitForCaption(L"kept.txt - helix"));
  // The document has a path already, so no dialog is expected; the about box then proves the save
  // is over before the file is read.
  helix.PressWithoutEffect({VK_CONTROL, 'S'});
  EXPECT_TRUE(helix.KeysHandledWithoutQuestion());
  EXPECT_EQ(Contents(kept), "content that must stay");
  EXPECT_EQ(helix.Caption(), L"kept.txt - helix");
}

TEST_F(HelixRun, TheEditAndPaneKeysChangeNothing) {
  const std::wstring opened = folder_.File(L"opened.txt", "x");
  Helix helix;
  ASSERT_NE(helix.main(), nullptr);
  helix.Open(opened);
  ASSERT_TRUE(helix.WaitForCaption(L"opened.txt - helix"));
  // The usual chords for undo, cut, copy and paste in their two forms, then the pane keys F6 and
  // Shift+F6.
  const std::vector<std::vector<WORD>> keys = {
      {VK_CONTROL, 'Z'}, {VK_CONTROL, 'X'},    {VK_CONTROL, 'C'}, {VK_CONTROL, 'V'},
      {VK_MENU, VK_BACK}, {VK_SHIFT, VK_DELETE}, {VK_CONTROL, VK_INSERT}, {VK_SHIFT, VK_INSERT},
      {VK_F6},           {VK_SHIFT, VK_F6}};
  for (const auto& chord : keys) helix.PressWithoutEffect(chord);
  EXPECT_TRUE(helix.KeysHandledWithoutQuestion());
  EXPECT_EQ(helix.Caption(), L"opened.txt - helix");
  EXPECT_EQ(Contents(opened), "x");
  ASSERT_TRUE(helix.Exit());
  EXPECT_EQ(ReadProfile(L"Recent File List", L"File1"), opened);
}

TEST_F(HelixRun, ExitAsksNoQuestionAfterAnySequenceOfCommands) {
  const std::wstring opened = folder_.File(L"opened.txt");
  const std::wstring saved = folder_.File(L"saved.txt", nullptr);
  Helix helix;
  ASSERT_NE(helix.main(), nullptr);
  helix.Open(opened);
  ASSERT_TRUE(helix.WaitForCaption(L"opened.txt - helix"));
  // After an opened file, New does have a visible effect: the caption goes back to untitled. The
  // save that follows therefore asks for a name.
  ASSERT_TRUE(helix.Press({VK_CONTROL, 'N'}, [&] { return helix.Caption() == kUntitled; }, "New"));
  helix.ChooseFile({VK_CONTROL, 'S'}, L"Save As", saved);
  ASSERT_TRUE(helix.WaitForCaption(L"saved.txt - helix"));
  EXPECT_TRUE(helix.Exit()) << "the program ended without asking";
  EXPECT_EQ(helix.ExitCode(), 0u);
}

TEST_F(HelixRun, ThePreviewPagesSettingPassesThroughAndIsWrittenOnlyWhenSet) {
  {
    Helix helix;
    ASSERT_NE(helix.main(), nullptr);
    ASSERT_TRUE(helix.Exit());
  }
  EXPECT_EQ(ReadProfile(L"Settings", L"PreviewPages"), L"<none>");
  WritePrivateProfileStringW(L"Settings", L"PreviewPages", L"3", ProfilePath().c_str());
  // Flushes the cached profile, so that the program started next reads the 3 from the file.
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, ProfilePath().c_str());
  {
    Helix helix(L"", -1, true);
    ASSERT_NE(helix.main(), nullptr);
    // Written back at exit: the value read at start-up, whatever the file says by then.
    WritePrivateProfileStringW(L"Settings", nullptr, nullptr, ProfilePath().c_str());
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, ProfilePath().c_str());
    ASSERT_TRUE(helix.Exit());
  }
  // The section was deleted while the program ran, so a 3 found now can only have come from the
  // value it kept in memory.
  EXPECT_EQ(ReadProfile(L"Settings", L"PreviewPages"), L"3");
}

// Commands with framework handlers that no key or item reaches: a recent file, and Close.
TEST_F(HelixRun, TheFrameworksRecentFileAndCloseCommandsWork) {
  const std::wstring first = folder_.File(L"first.txt");
  const std::wstring second = folder_.File(L"second.txt");
  WritePrivateProfileStringW(L"Recent File List", L"File1", first.c_str(), ProfilePath().c_str());
  WritePrivateProfileStringW(L"Recent File List", L"File2", second.c_str(), ProfilePath().c_str());
  WritePrivateProfileStringW(nullptr, nullptr, nullptr, ProfilePath().c_str());
  Helix helix(L"", -1, true);
  ASSERT_NE(helix.main(), nullptr);
  // The command for the list's second entry, posted to the queue so that the test does not wait
  // inside the program's handling.
  PostMessageW(helix.main(), WM_COMMAND, MAKEWPARAM(57617, 0), 0);
  EXPECT_TRUE(helix.WaitForCaption(L"second.txt - helix"));
  PostMessageW(helix.main(), WM_COMMAND, MAKEWPARAM(57602, 0), 0);
  EXPECT_TRUE(helix.WaitForExit()) << "closing the one document closes the main window";
  EXPECT_EQ(helix.ExitCode(), 0u);
  // The reopened second file moves ahead of the first; closing the document does not take it off
  // the list.
  EXPECT_EQ(RecentFiles(), (std::vector<std::wstring>{second, first, L"<none>", L"<none>", L"<none>"}));
}

// A file held open for writing by someone else cannot be opened, since Open lets others read but not write.
class HeldFile {
 public:
  HeldFile(const std::wstring& path, DWORD access, DWORD sharing)
      : handle_(CreateFileW(path.c_str(), access, sharing, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  void Release() { handle_.Close(); }
  bool held() const { return static_cast<bool>(handle_); }

 private:
  UniqueHandle handle_;
};

TEST_F(HelixRun, OpenSharesTheFileWithReadersButNotWithWriters) {
  const std::wstring read = folder_.File(L"read.txt", "r");
  const std::wstring written = folder_.File(L"written.txt", "w");
  Helix helix;
  ASSERT_NE(helix.main(), nullptr);
  {
    // Its own block, so that the reader is closed before the writer's part begins.
    HeldFile reader(read, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.held());
    helix.Open(read);
    EXPECT_TRUE(helix.WaitForCaption(L"read.txt - helix"));
  }
  // The writer allows others to read and write, so a refusal can only come from the program's own
  // demand that nobody else writes.
  HeldFile writer(written, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(writer.held());
  helix.Open(written);
  HWND message = helix.WaitForDialog(L"helix");
  ASSERT_NE(message, nullptr) << "the framework reports the failure";
  wchar_t text[1024] = L"";
  // 0xFFFF is the identifier of a message box's text.
  GetDlgItemTextW(message, 0xFFFF, text, 1024);
  EXPECT_EQ(std::wstring(text), L"Unable to read from " + written + L", it is opened by someone else.");
  ASSERT_TRUE(test_support::PressButton(GetDlgItem(message, IDOK), [&] { return Helix::Gone(message); }));
  EXPECT_EQ(helix.Caption(), L"read.txt - helix") << "the document keeps its title";
  ASSERT_TRUE(helix.Exit());
  EXPECT_EQ(RecentFiles(), (std::vector<std::wstring>{read, L"<none>", L"<none>", L"<none>", L"<none>"}));
}

TEST_F(HelixRun, AFailedSaveReportsItAndKeepsTheDocumentAsItWas) {
  const std::wstring locked = folder_.File(L"locked.txt", "locked content");
  Helix helix;
  ASSERT_NE(helix.main(), nullptr);
  // Shares nothing, so the program cannot open the file for writing.
  HeldFile holder(locked, GENERIC_READ, 0);
  ASSERT_TRUE(holder.held());
  HWND dialog = helix.OpenFileDialog({VK_CONTROL, 'S'}, L"Save As");
  ASSERT_NE(dialog, nullptr);
  // The save dialog asks before it replaces an existing file; the answer is yes.
  HWND confirm = nullptr;
  // Finds the confirmation by ownership, not title: a visible top-level window of the program
  // whose owner is the save dialog.
  const auto asked = [&] {
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(window, &owner);
      if (owner == helix.id() && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == dialog) {
        confirm = window;
        return true;
      }
    }
    return false;
  };
  // Enter leads to the question here and does not close the dialog, so the default effect of
  // AcceptFileName would not do.
  ASSERT_TRUE(Helix::AcceptFileName(dialog, locked, asked));
  HWND message = nullptr;
  ASSERT_TRUE(test_support::PressButton(GetDlgItem(confirm, IDYES),
                                        [&] { return (message = helix.FindDialog(L"helix")) != nullptr; }));
  wchar_t text[1024] = L"";
  GetDlgItemTextW(message, 0xFFFF, text, 1024);
  EXPECT_EQ(std::wstring(text), L"Unable to write to " + locked + L", it is read-only or opened by someone else.");
  ASSERT_TRUE(test_support::PressButton(GetDlgItem(message, IDOK), [&] { return Helix::Gone(message); }));
  EXPECT_EQ(helix.Caption(), kUntitled);
  // Before the content is read, since the holder refuses this test's own reading as well and
  // Contents would return "".
  holder.Release();
  EXPECT_EQ(Contents(locked), "locked content");
  ASSERT_TRUE(helix.Exit());
  EXPECT_EQ(ReadProfile(L"Recent File List", L"File1"), L"<none>");
}

using test_support::PrintTo;

struct AboutCase {
  const char* label;
  std::vector<WORD> keys;  // empty: the close box
};

class AboutBox : public testing::TestWithParam<AboutCase> {
 protected:
  void TearDown() override { Helix::ResetProfile(); }
};

TEST_P(AboutBox, IsModalOverTheMainWindowAndShowsTheProgramsNameAndNotice) {
  Helix helix;
  ASSERT_NE(helix.main(), nullptr);
  HWND about = nullptr;
  ASSERT_TRUE(helix.ChooseFromMenu(
      'H', 'A', [&] { return (about = helix.FindDialog(L"About helix")) != nullptr; }, "Help, About"));
  EXPECT_EQ(GetWindow(about, GW_OWNER), helix.main());
  EXPECT_FALSE(IsWindowEnabled(helix.main())) << "modal: the main window waits";

  std::vector<std::wstring> texts;
  HWND icon = nullptr;
  HWND ok = GetDlgItem(about, IDOK);
  for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
    // The low style bits have a meaning of their own for each control class, so the button is
    // excluded from a test meant for static controls.
    if ((style & SS_TYPEMASK) == SS_ICON && child != ok) icon = child;
    else if (child != ok) texts.push_back(WindowText(child));
  }
  ASSERT_NE(icon, nullptr);
  EXPECT_NE(SendMessageW(icon, STM_GETICON, 0, 0), 0) << "icon 128 is shown";
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"helix Version 1.0", L"Copyright (C) 2026"}));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(WindowText(ok), L"OK");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(ok, GWL_STYLE)) & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));

  if (GetParam().keys.empty()) {
    // The close box, without a mouse: posted, because the dialog's own loop has to handle it.
    PostMessageW(about, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(helix.DialogGone(about));
  } else {
    EXPECT_TRUE(test_support::PressKeysAndWait(about, GetParam().keys, [&] { return Helix::Gone(about); },
                                               GetParam().label));
  }
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(helix.main()) != FALSE; }));
  EXPECT_EQ(helix.Caption(), kUntitled);
}

// Three ways out, and the main window has to be usable after each.
INSTANTIATE_TEST_SUITE_P(EndedBy, AboutBox,
                         testing::Values(AboutCase{"Escape", {VK_ESCAPE}}, AboutCase{"Enter", {VK_RETURN}},
                                         AboutCase{"CloseBox", {}}),
                         test_support::CaseName<AboutCase>);

}  // namespace
