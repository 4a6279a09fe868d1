// The "Telephone Book" dialog: browses the directory one entry at a time, adds typed entries to its end
// (saving the file at once) and hands back the entry accepted last.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

#include "bstr.h"
#include "command_button.h"
#include "directory_file.h"
#include "form.h"
#include "label.h"
#include "text_box.h"
#include "vscroll_bar.h"

// The dialog's class keeps its name, Form1, in a namespace of its own: the dialog's automation
// interface, generated from the private type library, has that name too.
namespace telephone_book {

class Form1 : public forms::Form {
 public:
  Form1();

  // Why a showing failed with `failure`, by its cause: the window class or window that could not be
  // made, the directory setting, or the directory file with its path.
  std::wstring DescribeFailedShowing(HRESULT failure) const;

  // True after Accept, False after Cancel and before any choice.
  VARIANT_BOOL Result() const { return accepted_; }
  // Copies of the entry accepted last.
  Bstr Result_Name() const { return chosen_name_; }
  Bstr Result_Num() const { return chosen_number_; }

  // The directory file's path as the last showing or addition read it from the setting.
  const std::wstring& DirectoryPath() const { return directory_path_; }

  // What the handlers keep, for inspection.
  const DirectoryLists& Lists() const { return lists_; }
  VARIANT_BOOL SkipChange() const { return Skip_Change; }

  forms::Label Label1;
  forms::Label Label2;
  forms::TextBox Aname;
  // Locked while browsing, when it shows the stored number that Accept hands back.
  forms::TextBox Phone;
  forms::CommandButton Accept;
  // Enabled while a typed entry waits to be added (entry mode), disabled while browsing.
  forms::CommandButton Add;
  forms::CommandButton Cancel;
  // Its value is the slot of the entry on view.
  forms::VScrollBar VScroll1;

 protected:
  // What a showing (Form::ShowModal, which returns once Accept, Cancel or the close box has hidden the
  // dialog) does first. The first one loads the directory; a failed load is returned and leaves nothing
  // loaded. A later one reads the file again when it has changed since the dialog last read or wrote it;
  // a failed read is returned and leaves the lists as they were.
  HRESULT OnLoad() override;
  HRESULT OnShowAgain() override;
  // Every showing starts in the name box with its text selected, so that typing replaces it and no
  // key reaches a button that held the focus when the last showing ended.
  void OnShowing() override;

 private:
  void OnClose() override { CancelClicked(); }
  void Aname_KeyDown(SHORT key_code, SHORT shift);
  void VScroll1_Change();
  void AddClicked();
  void AcceptClicked();
  void CancelClicked();

  // Slot -1 (an empty directory) reads as an empty entry.
  std::wstring_view NameAt(int slot) const;
  std::wstring_view NumberAt(int slot) const;
  void ShowEntry(int slot);
  // After the lists were read again: the bar over the new range, at the same place where that still
  // holds an entry (at the last entry in entry mode, whose typed text stays), else at the first.
  void ShowEntriesReadAgain();
  // Entry mode enables Add and opens the number box for typing; browsing undoes both.
  void SetEntryMode(bool entry_mode);
  void Warn(const std::wstring& text);
  // Reads the setting into directory_path_ and notes whether it was the setting that failed.
  HRESULT ReadDirectoryPath();

  DirectoryLists lists_;
  std::wstring directory_path_;
  // Whether the last showing or addition failed at the setting, before any file was named.
  bool setting_failed_ = false;
  // The file as the dialog last read or wrote it.
  DirectoryFileStamp stamp_;
  // While the program itself moves the bar over entries read again, which shows nothing by itself.
  bool placing_bar_ = false;
  // While True, the scroll bar's next change event does nothing but reset it.
  VARIANT_BOOL Skip_Change = VARIANT_FALSE;
  VARIANT_BOOL accepted_ = VARIANT_FALSE;
  Bstr chosen_name_;
  Bstr chosen_number_;
};

}  // namespace telephone_book

