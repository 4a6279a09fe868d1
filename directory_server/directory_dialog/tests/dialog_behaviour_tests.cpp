// The dialog's load, entry mode, scroll changes and buttons, row by row of its state table, and how it
// deals with a full directory, text the file cannot hold, a failed save and a failed load.
#include <atomic>
#include <string>

#include "allocator_spy.h"
#include "dialog_fixture.h"
#include "directory_messages.h"
#include "directory_setting_owner.h"
#include "directory_test_files.h"
#include "files.h"
#include "import_hook.h"
#include "keyboard.h"
#include "utf8.h"
#include "wait.h"

namespace dialog_test {
namespace {

using test_support::ScrollSpot;

constexpr wchar_t kDiscardQuestion[] = L"Entry modified. OK to discard?";

// The script of a showing that must fail before the dialog comes up.
const auto kNotToBeShown = [] { ADD_FAILURE() << "the dialog came up"; };

// Counts the opens of one file that may read it, made by this program's own code (the test's own reads of
// the file too), for the owner's life.
class ReadCounter {
 public:
  explicit ReadCounter(const std::wstring& path)
      : hook_("kernel32.dll", "CreateFileW", reinterpret_cast<void*>(&Counting)) {
    path_ = path;
    count_ = 0;
    original_ = hook_.original();
  }
  bool counting() const { return hook_.hooked(); }
  int count() const { return count_; }

 private:
  static HANDLE WINAPI Counting(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE model) {
    constexpr DWORD kReading = GENERIC_READ | GENERIC_ALL | FILE_READ_DATA;
    if (name && (access & kReading) && test_support::SamePath(name, path_)) ++count_;
    return reinterpret_cast<decltype(&CreateFileW)>(original_)(name, access, share, security, disposition, flags,
                                                                model);
  }

  static inline std::wstring path_;
  static inline std::atomic<int> count_ = 0;
  static inline void* original_ = nullptr;
  test_support::ImportHook hook_;
};

class DialogBehaviour : public DialogTest {
 protected:
  // Browsing with `slot` on view, reached by the program (the change event shows it).
  void BrowseTo(int slot) {
    OnGui([&] { dialog_->VScroll1.SetValue(slot); });
    ASSERT_FALSE(Now().add_enabled);
  }
  // A showing in which the entry in `slot` is browsed to and accepted; returns once the dialog is hidden.
  void AcceptEntryAt(int slot) {
    ShowWhile([&] {
      BrowseTo(slot);
      Press(dialog_->Accept.hwnd());
      EXPECT_TRUE(test_support::WaitUntil([&] { return !IsWindowVisible(dialog_->hwnd()); }));
    });
  }
  State Browsing(int slot, int count) {
    return {NameOf(slot), NumberOf(slot), false, slot, count - 1, false, count};
  }
  // Answers the discard question, checking that it is the discard question.
  void AnswerDiscard(int button_id) {
    HWND box = AwaitMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(test_support::MessageBoxText(box), kDiscardQuestion);
    EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
    EXPECT_NE(GetDlgItem(box, IDCANCEL), nullptr);
    Answer(box, button_id);
  }
  // Entry mode through a key that types nothing (End), then the entry put into the boxes.
  void EnterEntry(const wchar_t* name, const wchar_t* number) {
    Key(aname(), VK_END);
    OnGui([&] {
      SendMessageW(aname(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
      SendMessageW(phone(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(number));
    });
    ASSERT_TRUE(Now().add_enabled);
  }
  HWND aname() { return dialog_->Aname.hwnd(); }
  HWND phone() { return dialog_->Phone.hwnd(); }
};

TEST_F(DialogBehaviour, LoadShowsEntryZeroWithTheRangeOverTheEntriesAndTheFocusInTheNameBox) {
  WriteDirectory(NumberedEntries(10));
  ShowWhile([&] {
    EXPECT_EQ(Now(), Browsing(0, 10));
    OnGui([&] {
      EXPECT_EQ(dialog_->VScroll1.Min(), 0);
      EXPECT_EQ(GetFocus(), dialog_->Aname.hwnd());
    });
  });
}

TEST_F(DialogBehaviour, BrowsingKeysFrom32Through127StartEntryModeAtTheLastEntryAndSwallowTheJump) {
  WriteDirectory(NumberedEntries(10));
  struct Row {
    WORD key;
    bool system_key;
    const wchar_t* typed;
  };
  const Row rows[] = {
      {VK_SPACE, false, L" "}, {'A', false, L"a"},     {'7', false, L"7"},     {VK_PRIOR, false, L""},
      {VK_HOME, false, L""},   {VK_LEFT, false, L""},  {VK_DOWN, false, L""},  {VK_INSERT, false, L""},
      {VK_DELETE, false, L""}, {VK_NUMPAD5, false, L""}, {VK_F1, false, L""}, {VK_F10, true, L""},
      {VK_F13, false, L""},    {127, false, L""},
  };
  ShowWhile([&] {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << "key " << row.key);
      BrowseTo(3);
      OnGui([&] { SendMessageW(aname(), EM_SETSEL, 100, 100); });
      Key(aname(), row.key, row.system_key);
      // The jump to slot 9 raised the change event, which only reset Skip_Change: the boxes keep slot
      // 3's text, the name box with the typed character at its end.
      EXPECT_EQ(Now(), (State{NameOf(3) + row.typed, NumberOf(3), true, 9, 9, false, 10}));
      EXPECT_FALSE(MessageBoxOnView());
      UserScroll(SB_LINEUP);
      AnswerDiscard(IDOK);
    }
  });
}

TEST_F(DialogBehaviour, OtherKeysWhileBrowsingAndEveryKeyInThePhoneBoxLeaveBrowsingAlone) {
  WriteDirectory(NumberedEntries(10));
  ShowWhile([&] {
    BrowseTo(3);
    for (const WORD key : {WORD{31}, WORD{128}, WORD{VK_BACK}, WORD{VK_SHIFT}, WORD{VK_CONTROL}, WORD{VK_OEM_1},
                           WORD{VK_RETURN}, WORD{VK_ESCAPE}, WORD{255}}) {
      SCOPED_TRACE(testing::Message() << "key " << key);
      OnGui([&] { SendMessageW(aname(), EM_SETSEL, 0, 0); });
      Key(aname(), key);
      // Backspace and the punctuation keys still edit the box; only the mode matters here.
      State state = Now();
      state.name = NameOf(3);
      EXPECT_EQ(state, Browsing(3, 10));
    }
    for (const WORD key : {WORD{'A'}, WORD{VK_SPACE}, WORD{127}, WORD{VK_DELETE}}) Key(phone(), key);
    const State state = Now();
    EXPECT_FALSE(state.add_enabled);
    EXPECT_EQ(state.value, 3);
    EXPECT_FALSE(state.skip_change);
  });
}

TEST_F(DialogBehaviour, KeysInEntryModeChangeNothingSoTheNextScrollStillAsks) {
  WriteDirectory(NumberedEntries(10));
  ShowWhile([&] {
    BrowseTo(3);
    Type(aname(), "x");
    const State entry_mode = Now();
    ASSERT_TRUE(entry_mode.add_enabled);
    Type(aname(), "y");
    Key(aname(), VK_END);
    State after = Now();
    EXPECT_FALSE(after.skip_change);
    EXPECT_EQ(after.value, 9);
    UserScroll(SB_LINEUP);
    AnswerDiscard(IDCANCEL);
  });
}

TEST_F(DialogBehaviour, ThePressOnTheLastEntryKeepsSkipChangeSetForTheNextUserScroll) {
  WriteDirectory(NumberedEntries(10));
  ShowWhile([&] {
    BrowseTo(9);
    OnGui([&] { SendMessageW(aname(), EM_SETSEL, 0, 0); });
    Type(aname(), "q");
    EXPECT_EQ(Now(), (State{L"q" + NameOf(9), NumberOf(9), true, 9, 9, true, 10}));
    // The user's scroll is swallowed: no question, the typed text stays.
    UserScroll(SB_LINEUP);
    EXPECT_FALSE(MessageBoxOnView());
    EXPECT_EQ(Now(), (State{L"q" + NameOf(9), NumberOf(9), true, 8, 9, false, 10}));
    // The next one asks; Cancel brings the bar back to the last entry with the typed entry intact.
    UserScroll(SB_LINEUP);
    AnswerDiscard(IDCANCEL);
    EXPECT_EQ(Now(), (State{L"q" + NameOf(9), NumberOf(9), true, 9, 9, false, 10}));
  });
}

TEST_F(DialogBehaviour, ThePressOnTheLastEntryKeepsSkipChangeSetForTheAddsOwnChange) {
  WriteDirectory(NumberedEntries(10));
  ShowWhile([&] {
    BrowseTo(9);
    OnGui([&] { SendMessageW(aname(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"")); });
    Type(aname(), "zed");
    ASSERT_TRUE(Now().skip_change);
    Press(dialog_->Add.hwnd());
    EXPECT_EQ(Now(), (State{L"zed", NumberOf(9), false, 10, 10, false, 11}));
  });
  EXPECT_EQ(DirectoryBytes(), NumberedEntries(10) + EntryLine(L"zed", NumberOf(9)));
}

TEST_F(DialogBehaviour, ScrollingInEntryModeAsksAndCancelReturnsToTheTypedEntryWhileOkShowsTheNewPlace) {
  WriteDirectory(NumberedEntries(30));
  ShowWhile([&] {
    BrowseTo(3);
    OnGui([&] { SendMessageW(aname(), EM_SETSEL, 0, 0); });
    Type(aname(), "k");
    const State typed{L"k" + NameOf(3), NumberOf(3), true, 29, 29, false, 30};
    ASSERT_EQ(Now(), typed);
    UserScroll(SB_PAGEUP);
    AnswerDiscard(IDCANCEL);
    EXPECT_EQ(Now(), typed);
    UserScroll(SB_LINEUP);
    AnswerDiscard(IDOK);
    EXPECT_EQ(Now(), Browsing(28, 30));
  });
}

TEST_F(DialogBehaviour, BrowsingArrowsTroughAndThumbShowTheEntryAtTheNewPlace) {
  WriteDirectory(NumberedEntries(30));
  ShowWhile([&] {
    const auto shows = [&](int slot) { return [this, slot] { return Now() == Browsing(slot, 30); }; };
    ClickBar(ScrollSpot::kBottomArrow, shows(1));
    ClickBar(ScrollSpot::kBelowThumb, shows(11));
    ClickBar(ScrollSpot::kAboveThumb, shows(1));
    ClickBar(ScrollSpot::kTopArrow, shows(0));
    // A drag shows nothing until the thumb is let go.
    HWND bar = dialog_->VScroll1.hwnd();
    const POINT thumb = test_support::SpotOn(bar, ScrollSpot::kThumb);
    ASSERT_TRUE(test_support::PressMouseAndWait(gui_, bar, thumb));
    ASSERT_TRUE(test_support::DragMouseAndWait({thumb.x, thumb.y + 40}, [&] {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      OnGui([&] { GetScrollInfo(bar, SB_CTL, &info); });
      return info.nTrackPos > 0;
    }, "the drag of the thumb"));
    EXPECT_EQ(Now(), Browsing(0, 30));
    ASSERT_TRUE(test_support::ReleaseMouseAndWait(gui_, bar, [&] { return Now().value > 0; }));
    const State released = Now();
    EXPECT_EQ(released, Browsing(released.value, 30));
  });
}

TEST_F(DialogBehaviour, AddingToTenEntriesWritesElevenLinesAndShowsSlotTen) {
  WriteDirectory(NumberedEntries(10));
  ShowWhile([&] {
    BrowseTo(3);
    Key(aname(), VK_END);
    OnGui([&] {
      SendMessageW(aname(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
      SendMessageW(phone(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    });
    Type(aname(), "ada");
    Type(phone(), "5550199");
    Press(dialog_->Add.hwnd());
    EXPECT_EQ(Now(), (State{L"ada", L"5550199", false, 10, 10, false, 11}));
    UserScroll(SB_LINEUP);
    EXPECT_EQ(Now(), Browsing(9, 11));
    UserScroll(SB_LINEDOWN);
    EXPECT_EQ(Now(), (State{L"ada", L"5550199", false, 10, 10, false, 11}));
  });
  EXPECT_EQ(DirectoryBytes(), NumberedEntries(10) + EntryLine(L"ada", L"5550199"));
}

TEST_F(DialogBehaviour, AcceptGivesTheStoredEntryOnViewNotTheTypedTextAndHidesTheDialog) {
  WriteDirectory(NumberedEntries(10));
  const HRESULT shown = ShowWhile([&] {
    BrowseTo(3);
    Type(aname(), "typed");
    Press(dialog_->Accept.hwnd());
    EXPECT_TRUE(test_support::WaitUntil([&] { return !IsWindowVisible(dialog_->hwnd()); }));
  });
  EXPECT_EQ(shown, S_OK);
  EXPECT_EQ(dialog_->Result(), VARIANT_TRUE);
  EXPECT_EQ(dialog_->Result_Name().view(), NameOf(9));
  EXPECT_EQ(dialog_->Result_Num().view(), NumberOf(9));
  EXPECT_TRUE(dialog_->Loaded());
}

TEST_F(DialogBehaviour, LaterShowingsOfAnUnchangedFileKeepEverythingWithoutReadingItAndCancelKeepsTheEarlierChoice) {
  WriteDirectory(NumberedEntries(10));
  const ReadCounter reads(path_);
  ASSERT_TRUE(reads.counting());
  AcceptEntryAt(2);
  ASSERT_EQ(dialog_->Result(), VARIANT_TRUE);
  EXPECT_EQ(reads.count(), 1) << "the load reads the file once";
  EXPECT_EQ(ShowWhile([&] {
              EXPECT_EQ(Now(), Browsing(2, 10));
              OnGui([&] { SendMessageW(aname(), EM_SETSEL, 0, 0); });
              Type(aname(), "w");
              Press(dialog_->Cancel.hwnd());
              EXPECT_TRUE(test_support::WaitUntil([&] { return !IsWindowVisible(dialog_->hwnd()); }));
            }),
            S_OK);
  EXPECT_EQ(dialog_->Result(), VARIANT_FALSE);
  EXPECT_EQ(dialog_->Result_Name().view(), NameOf(2));
  EXPECT_EQ(dialog_->Result_Num().view(), NumberOf(2));
  // Entry mode carries over to the next showing too; the close box then acts as Cancel.
  EXPECT_EQ(ShowWhile([&] {
              EXPECT_EQ(Now(), (State{L"w" + NameOf(2), NumberOf(2), true, 9, 9, false, 10}));
              Press(dialog_->Accept.hwnd());
            }),
            S_OK);
  EXPECT_EQ(dialog_->Result_Name().view(), NameOf(9));
  EXPECT_EQ(ShowWhile([&] {
              PostMessageW(dialog_->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
              EXPECT_TRUE(test_support::WaitUntil([&] { return !IsWindowVisible(dialog_->hwnd()); }));
            }),
            S_OK);
  EXPECT_EQ(dialog_->Result(), VARIANT_FALSE);
  EXPECT_EQ(dialog_->Result_Name().view(), NameOf(9));
  EXPECT_TRUE(dialog_->Loaded());
  EXPECT_EQ(reads.count(), 1) << "a later showing of an unchanged file reads it";
}

// Another program adds to the file or rewrites it between showings: the next showing reads it, and keeps
// the place on view where the file still has an entry there, else goes to the first; typed text stays.
TEST_F(DialogBehaviour, ALaterShowingOfAChangedFileShowsItsEntriesAtThePlaceOnViewOrTheFirst) {
  WriteDirectory(NumberedEntries(10));
  const ReadCounter reads(path_);
  ASSERT_TRUE(reads.counting());
  AcceptEntryAt(5);
  ASSERT_TRUE(directory_test::WriteBytes(path_, NumberedEntries(10) + EntryLine(L"Zed", L"9")));
  ShowWhile([&] {
    EXPECT_EQ(Now(), Browsing(5, 11));
    UserScroll(SB_BOTTOM);
    EXPECT_EQ(Now(), (State{L"Zed", L"9", false, 10, 10, false, 11}));
    UserScroll(SB_TOP);
    Press(dialog_->Cancel.hwnd());
  });
  EXPECT_EQ(reads.count(), 2);
  AcceptEntryAt(5);
  ASSERT_TRUE(directory_test::WriteBytes(path_, EntryLine(L"Ann", L"1") + EntryLine(L"Bob", L"2")));
  ShowWhile([&] {
    EXPECT_EQ(Now(), (State{L"Ann", L"1", false, 0, 1, false, 2}));
    OnGui([&] { SendMessageW(aname(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed")); });
    Key(aname(), VK_END);
    ASSERT_TRUE(Now().add_enabled);
    Press(dialog_->Cancel.hwnd());
  });
  ASSERT_TRUE(directory_test::WriteBytes(path_, NumberedEntries(4)));
  ShowWhile([&] {
    EXPECT_EQ(Now(), (State{L"typed", L"1", true, 3, 3, false, 4}));
    EXPECT_FALSE(MessageBoxOnView()) << "the program's own move of the bar asked the discard question";
    Press(dialog_->Add.hwnd());
    EXPECT_EQ(Now(), (State{L"typed", L"1", false, 4, 4, false, 5}));
  });
  EXPECT_EQ(reads.count(), 5) << "the load, three showings of changed files and one addition";
  EXPECT_EQ(DirectoryBytes(), NumberedEntries(4) + EntryLine(L"typed", L"1"));
}

// The lists stay as the last good read left them, and the dialog stays loaded for the next showing.
TEST_F(DialogBehaviour, ALaterShowingOfAFileThatNoLongerLoadsFailsWithTheLoadsReasonAndKeepsTheLists) {
  WriteDirectory(NumberedEntries(10));
  AcceptEntryAt(3);
  ASSERT_TRUE(directory_test::WriteBytes(path_, NumberedEntries(10) + "\"Bo"));
  EXPECT_EQ(ShowWhile(kNotToBeShown), HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
  EXPECT_FALSE(dialog_->Visible());
  EXPECT_TRUE(dialog_->Loaded());
  EXPECT_EQ(dialog_->DescribeFailedShowing(HRESULT_FROM_WIN32(ERROR_HANDLE_EOF)),
            DescribeDirectoryFailure(HRESULT_FROM_WIN32(ERROR_HANDLE_EOF), path_));
  EXPECT_EQ(directory_test::Held(dialog_->Lists()).size(), 10u);
  ASSERT_TRUE(DeleteFileW(path_.c_str()));
  EXPECT_EQ(ShowWhile(kNotToBeShown), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  ASSERT_TRUE(directory_test::WriteBytes(path_, NumberedEntries(12)));
  EXPECT_EQ(ShowWhile([&] { EXPECT_EQ(Now(), Browsing(3, 12)); }), S_OK);
}

// Another program appends a line while the dialog is open: the next addition keeps it, and the dialog
// then shows it, with the new entry last.
TEST_F(DialogBehaviour, AnAdditionKeepsWhatAnotherProgramWroteMeanwhileAndShowsIt) {
  WriteDirectory(NumberedEntries(10));
  ShowWhile([&] {
    ASSERT_TRUE(directory_test::WriteBytes(path_, NumberedEntries(10) + EntryLine(L"Zed", L"9")));
    EnterEntry(L"ada", L"5550199");
    Press(dialog_->Add.hwnd());
    EXPECT_EQ(Now(), (State{L"ada", L"5550199", false, 11, 11, false, 12}));
    UserScroll(SB_LINEUP);
    EXPECT_EQ(Now(), (State{L"Zed", L"9", false, 10, 11, false, 12}));
  });
  EXPECT_EQ(DirectoryBytes(), NumberedEntries(10) + EntryLine(L"Zed", L"9") + EntryLine(L"ada", L"5550199"));
}

// Earlier lines are never written again: one that could not be written in quotes, blank lines and spaces
// stay byte for byte, and a file with the UTF-8 mark stays UTF-8 and takes any name.
TEST_F(DialogBehaviour, AnAdditionLeavesEveryEarlierLineAsItWasAndWritesInTheFilesEncoding) {
  struct Row {
    const char* label;
    std::string file;
    const wchar_t* name;
    std::string line;
  };
  const Row rows[] = {
      {"a line that cannot be written in quotes, blank lines, spaces around fields",
       "Ann \"Nan\" Lee,555\r\n\r\n  Cy ,  3  \r\n", L"Bob", EntryLine(L"Bob", L"2")},
      {"UTF-8 with a name beyond the code page", "\xEF\xBB\xBF\"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\",\"1\"\r\n",
       L"\u03A9mega", "\"\xCE\xA9mega\",\"2\"\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    dialog_ = std::make_unique<Form1>();
    WriteDirectory(row.file);
    ShowWhile([&] {
      EnterEntry(row.name, L"2");
      Press(dialog_->Add.hwnd());
      EXPECT_FALSE(MessageBoxOnView());
      Press(dialog_->Accept.hwnd());
    });
    EXPECT_EQ(DirectoryBytes(), row.file + row.line);
    EXPECT_EQ(dialog_->Result_Name().view(), row.name);
  }
}

TEST_F(DialogBehaviour, AQuitDuringAShowingEndsItAsCancelSoTheEarlierAcceptIsNotReportedAgain) {
  WriteDirectory(NumberedEntries(10));
  AcceptEntryAt(2);
  ASSERT_EQ(dialog_->Result(), VARIANT_TRUE);
  bool quit_passed_on = false;
  test_support::DriveWhile(
      gui_,
      [&] {
        EXPECT_EQ(dialog_->ShowModal(), S_OK);
        MSG message;
        quit_passed_on = PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
      },
      [&] {
        ASSERT_TRUE(test_support::WaitUntil([&] { return IsWindowVisible(dialog_->hwnd()) != FALSE; }));
        PostThreadMessageW(gui_.thread_id(), WM_QUIT, 0, 0);
        EXPECT_TRUE(test_support::WaitUntil([&] { return !IsWindowVisible(dialog_->hwnd()); }));
      },
      [&] { dialog_->Hide(); });
  EXPECT_TRUE(quit_passed_on);
  EXPECT_EQ(dialog_->Result(), VARIANT_FALSE);
  EXPECT_EQ(dialog_->Result_Name().view(), NameOf(2));
  EXPECT_EQ(dialog_->Result_Num().view(), NumberOf(2));
}

// However a showing ends, and wherever it leaves the focus, the next one starts in the name box with its
// whole text selected, so that what a person types replaces the name. A space is the sharpest key: on a
// button that kept the focus, it would press it.
TEST_F(DialogBehaviour, EveryShowingStartsInTheNameBoxWithItsTextSelectedSoTypingReplacesTheName) {
  WriteDirectory(NumberedEntries(10));
  using Button = forms::CommandButton Form1::*;
  struct Row {
    const char* ending;
    Button focus_left_on;
    // Ends the showing; null for the close box.
    Button button;
  };
  const Row rows[] = {
      {"Accept", &Form1::Accept, &Form1::Accept},
      {"Cancel", &Form1::Cancel, &Form1::Cancel},
      {"the close box", &Form1::Accept, nullptr},
  };
  const auto starts_in_the_name_box = [&] {
    OnGui([&] {
      EXPECT_EQ(GetFocus(), aname());
      DWORD start = 1, end = 0;
      SendMessageW(aname(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(start, 0u);
      EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(aname())));
      EXPECT_GT(end, 0u);
    });
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ending);
    dialog_ = std::make_unique<Form1>();
    ShowWhile([&] {
      starts_in_the_name_box();
      BrowseTo(2);
      OnGui([&] { SetFocus(((*dialog_).*row.focus_left_on).hwnd()); });
      if (row.button) {
        Press(((*dialog_).*row.button).hwnd());
      } else {
        PostMessageW(dialog_->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      EXPECT_TRUE(test_support::WaitUntil([&] { return !IsWindowVisible(dialog_->hwnd()); }));
    });
    const VARIANT_BOOL accepted = dialog_->Result();
    ShowWhile([&] {
      starts_in_the_name_box();
      EXPECT_TRUE(test_support::PressKeysAndWait(
          dialog_->hwnd(), {VK_SPACE}, [&] { return roster_test::DialogWindow::TextOf(aname()) == L" "; },
          "a space typed at the second showing"));
      EXPECT_TRUE(dialog_->Visible()) << "the space pressed a button";
      EXPECT_EQ(Now(), (State{L" ", NumberOf(2), true, 9, 9, false, 10}));
    });
    EXPECT_EQ(dialog_->Result(), accepted) << "the space pressed a button";
  }
}

// While browsing, the number box shows the stored number that Accept hands back and takes no typing; in
// entry mode it takes the typed number, which Add stores. Typed with the real keyboard, as a person does.
TEST_F(DialogBehaviour, ThePhoneBoxTakesTypingOnlyInEntryModeSoAcceptNeverContradictsWhatIsShown) {
  WriteDirectory(NumberedEntries(10));
  ShowWhile([&] {
    BrowseTo(3);
    ASSERT_TRUE(test_support::FocusWindow(dialog_->hwnd()));
    OnGui([&] {
      SetFocus(phone());
      SendMessageW(phone(), EM_SETSEL, 0, 0);
    });
    // The selection that Shift+End makes shows that the keys before it have been handled.
    const int length = static_cast<int>(NumberOf(3).size());
    test_support::PressKeys({'7'});
    test_support::PressKeys({VK_BACK});
    test_support::PressKeys({VK_DELETE});
    test_support::PressKeys({VK_SHIFT, VK_END});
    EXPECT_TRUE(test_support::WaitUntil([&] {
      DWORD start = 1, end = 0;
      OnGui([&] {
        SendMessageW(phone(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      });
      return start == 0 && end == static_cast<DWORD>(length);
    }));
    EXPECT_EQ(Now(), Browsing(3, 10));
    Press(dialog_->Accept.hwnd());
  });
  EXPECT_EQ(dialog_->Result_Name().view(), NameOf(3));
  EXPECT_EQ(dialog_->Result_Num().view(), NumberOf(3));

  ShowWhile([&] {
    HWND window = dialog_->hwnd();
    ASSERT_TRUE(test_support::ReplaceTypedText(window, aname(), L"Ada Lovelace"));
    ASSERT_TRUE(test_support::PressKeysAndWait(
        window, {VK_TAB}, [&] { return test_support::HasFocus(phone()); }, "Tab to the number"));
    ASSERT_TRUE(test_support::ReplaceTypedText(window, phone(), L"555-0199"));
    Press(dialog_->Add.hwnd());
    EXPECT_EQ(Now(), (State{L"Ada Lovelace", L"555-0199", false, 10, 10, false, 11}));
    // Browsing again: locked once more.
    OnGui([&] { EXPECT_TRUE(GetWindowLongW(phone(), GWL_STYLE) & ES_READONLY); });
  });
  EXPECT_EQ(DirectoryBytes(), NumberedEntries(10) + EntryLine(L"Ada Lovelace", L"555-0199"));
}

TEST_F(DialogBehaviour, AnEmptyDirectoryShowsEmptyBoxesAcceptsAnEmptyEntryAndTakesItsFirstEntryInSlotZero) {
  WriteDirectory("");
  ShowWhile([&] {
    EXPECT_EQ(Now(), (State{L"", L"", false, 0, -1, false, 0}));
    Press(dialog_->Accept.hwnd());
  });
  EXPECT_EQ(dialog_->Result(), VARIANT_TRUE);
  EXPECT_EQ(dialog_->Result_Name().view(), L"");
  EXPECT_EQ(dialog_->Result_Num().view(), L"");
  ShowWhile([&] {
    Type(aname(), "eve");
    EXPECT_EQ(Now(), (State{L"eve", L"", true, -1, -1, false, 0}));
    Type(phone(), "42");
    Press(dialog_->Add.hwnd());
    EXPECT_EQ(Now(), (State{L"eve", L"42", false, 0, 0, false, 1}));
  });
  EXPECT_EQ(DirectoryBytes(), EntryLine(L"eve", L"42"));
}

TEST_F(DialogBehaviour, SlotMinusOneReadsAsAnEmptyEntry) {
  WriteDirectory("");
  ShowWhile([&] {
    OnGui([&] {
      SendMessageW(aname(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"left over"));
      SendMessageW(phone(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"left over"));
    });
    UserScroll(SB_LINEDOWN);
    EXPECT_EQ(Now(), (State{L"", L"", false, -1, -1, false, 0}));
    Press(dialog_->Accept.hwnd());
  });
  EXPECT_EQ(dialog_->Result(), VARIANT_TRUE);
  EXPECT_EQ(dialog_->Result_Name().view(), L"");
  EXPECT_EQ(dialog_->Result_Num().view(), L"");
}

TEST_F(DialogBehaviour, AnAddThatCannotBeStoredIsRefusedWithAMessageKeepingTheTypedEntryAndTheFile) {
  struct Row {
    const char* label;
    std::string file;
    const wchar_t* name;
    std::wstring message_part;
    // The allocator refuses the typed name's copy.
    bool short_of_memory = false;
  };
  const std::wstring long_name(3000, L'n');
  test_support::AllocatorSpy allocator;
  ASSERT_TRUE(allocator.registered());
  const Row rows[] = {
      {"257 entries held", NumberedEntries(257), L"more", L"full"},
      {"file holds more than 257", NumberedEntries(260), L"more", L"more than 257"},
      {"a quote in the name", NumberedEntries(5), L"say \"hi\"",
       DescribeFailedAdd(E_DIRECTORY_TEXT_NOT_STORABLE, L"say \"hi\"", path_)},
      {"outside the code page of a file without the UTF-8 mark", NumberedEntries(5), L"\u03A9mega",
       DescribeFailedAdd(E_DIRECTORY_TEXT_NOT_STORABLE, L"\u03A9mega", path_)},
      {"no memory for the typed name", NumberedEntries(5), long_name.c_str(), L"not enough memory", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    dialog_ = std::make_unique<Form1>();
    WriteDirectory(row.file);
    ShowWhile([&] {
      Key(aname(), VK_END);
      OnGui([&] { SendMessageW(aname(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(row.name)); });
      const State before = Now();
      ASSERT_TRUE(before.add_enabled);
      if (row.short_of_memory) allocator.Refuse(long_name.size() * sizeof(wchar_t));
      Press(dialog_->Add.hwnd());
      HWND box = AwaitMessageBox();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(allocator.refused(), row.short_of_memory ? 1 : 0);
      EXPECT_NE(test_support::MessageBoxText(box).find(row.message_part), std::wstring::npos)
          << test_support::Utf8(row.message_part);
      EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
      Answer(box, IDOK);
      EXPECT_EQ(Now(), before);
      UserScroll(SB_LINEUP);
      AnswerDiscard(IDCANCEL);
    });
    EXPECT_EQ(DirectoryBytes(), row.file);
  }
}

TEST_F(DialogBehaviour, AFailedSaveSaysWhyAndKeepsTheTypedEntryInEntryModeUntilASaveSucceeds) {
  WriteDirectory(NumberedEntries(10));
  const std::wstring unreachable = test_support::TemporaryFilesFolder() + L"no_such_folder_for_dialog\\phone.dat";
  ShowWhile([&] {
    Key(aname(), VK_END);
    OnGui([&] { SendMessageW(aname(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"kept")); });
    const State before = Now();
    directory_test::SetSetting(unreachable);
    const std::wstring reason = DescribeFailedAdd(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), L"kept", unreachable);
    Press(dialog_->Add.hwnd());
    HWND box = AwaitMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(test_support::MessageBoxText(box), reason);
    Answer(box, IDOK);
    EXPECT_EQ(Now(), before);
    // Still entry mode: a scroll asks first.
    UserScroll(SB_LINEUP);
    AnswerDiscard(IDCANCEL);
    EXPECT_EQ(Now(), before);
    // A setting that names no file is a reason of its own.
    directory_test::SetSettingToNumber(7);
    Press(dialog_->Add.hwnd());
    box = AwaitMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(test_support::MessageBoxText(box), DescribeSettingFailure(E_DIRECTORY_SETTING_NOT_TEXT));
    Answer(box, IDOK);
    EXPECT_EQ(Now(), before);
    directory_test::SetSetting(path_);
    Press(dialog_->Add.hwnd());
    EXPECT_EQ(Now(), (State{L"kept", NumberOf(0), false, 10, 10, false, 11}));
  });
  EXPECT_FALSE(directory_test::Exists(unreachable));
  EXPECT_EQ(DirectoryBytes(), NumberedEntries(10) + EntryLine(L"kept", NumberOf(0)));
}

TEST_F(DialogBehaviour, AFailedLoadIsReturnedLeavesNothingLoadedAndTheNextShowingLoadsAfresh) {
  DeleteFileW(path_.c_str());
  EXPECT_EQ(dialog_->ShowModal(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(dialog_->Loaded());
  // What a caller needs to say why: the path the load used.
  EXPECT_EQ(dialog_->DirectoryPath(), path_);
  // A file that ends in the middle of an entry, after a name or inside an open quote: two entries
  // read, then the failure.
  for (const char* cut : {"\"half\"", "\"half", "\"half\",\"55"}) {
    SCOPED_TRACE(cut);
    WriteDirectory(NumberedEntries(2) + cut);
    EXPECT_EQ(dialog_->ShowModal(), HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
    EXPECT_FALSE(dialog_->Loaded());
    EXPECT_EQ(dialog_->Lists().Entry_Count, 0);
  }
  WriteDirectory(NumberedEntries(3));
  EXPECT_EQ(ShowWhile([&] { EXPECT_EQ(Now(), Browsing(0, 3)); }), S_OK);
  EXPECT_EQ(directory_test::Held(dialog_->Lists()).size(), 3u);
}

}  // namespace
}  // namespace dialog_test
