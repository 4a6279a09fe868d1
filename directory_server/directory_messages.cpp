/*
 * Picks the message for a failure by going from the particular to the general. The directory's own
 * codes and lack of memory are tested first, then Win32 errors by their number, and whatever is
 * left gets a general sentence. SystemText adds the platform's own reason to the general sentences
 * when it has one.
 */
#include "directory_messages.h"

#include "directory_file.h"

namespace {

constexpr wchar_t kWhatCannotBeStored[] =
    L"a double quote, a line break or a character that the directory file cannot store";

std::wstring SystemText(HRESULT failure) {
  wchar_t text[512] = {};
  // No arguments are passed for placeholders such as %1, so they must be left unexpanded. When the
  // system has no text for the code the length is 0, and the empty result tells the callers to
  // leave the reason out.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                      static_cast<DWORD>(failure), 0, text, ARRAYSIZE(text), nullptr);
  std::wstring result(text, length);
  // System messages usually end in a line break, which would trail behind the sentence built here.
  while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' ')) {
    result.pop_back();
  }
  return result;
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring DescribeFileSystemFailure(HRESULT failure, const std::wstring& path) {
  const std::wstring file = L"The directory file " + Quoted(path);
  // The low 16 bits are the Win32 error number: 0x80070002 gives 2, ERROR_FILE_NOT_FOUND. This
  // holds only for FACILITY_WIN32, which the caller has checked.
  switch (HRESULT_CODE(failure)) {
    case ERROR_FILE_NOT_FOUND:
      return file + L" does not exist.";
    case ERROR_PATH_NOT_FOUND:
      return L"The folder of the directory file " + Quoted(path) + L" does not exist.";
    case ERROR_INVALID_NAME:
      return Quoted(path) + L" is not a valid name for the directory file.";
    case ERROR_ACCESS_DENIED:
      return L"Access to the directory file " + Quoted(path) + L" is denied. It may be read-only or a folder.";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return file + L" is in use by another program.";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return L"The disk is full; the directory file " + Quoted(path) + L" was left as it was.";
    // FillLists returns this code for a name with no number after it.
    case ERROR_HANDLE_EOF:
      return file + L" ends in the middle of an entry.";
    // With these two codes the save keeps its new file, by then the only copy of the list, so the
    // message has to say where to find it.
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      return file + L" could not be replaced. The new directory was kept beside it, in a file named after it "
                    L"that ends in \".new\".";
  }
  std::wstring text = file + L" could not be read or written.";
  const std::wstring reason = SystemText(failure);
  return reason.empty() ? text : text + L" " + reason;
}

}  // namespace

std::wstring Describe_Directory_Failure(HRESULT failure, const std::wstring& path) {
  if (failure == E_DIRECTORY_TEXT_NOT_STORABLE) {
    return L"The entry cannot be saved: a name or number holds " + std::wstring(kWhatCannotBeStored) + L".";
  }
  if (failure == E_DIRECTORY_NOT_A_FILE) {
    return Quoted(path) + L" names a device or a pipe, not a file on disk. The directory must be kept in a file.";
  }
  // E_OUTOFMEMORY is 0x8007000E and so carries FACILITY_WIN32 itself; below the next test it would
  // be described as a file system failure.
  if (failure == E_OUTOFMEMORY) return L"There is not enough memory to read or write the directory file.";
  if (HRESULT_FACILITY(failure) == FACILITY_WIN32) return DescribeFileSystemFailure(failure, path);
  const std::wstring reason = SystemText(failure);
  return L"The directory file " + Quoted(path) + L" could not be read or written." +
         (reason.empty() ? L"" : L" " + reason);
}

std::wstring Describe_Unstorable_Entry(int slot, std::wstring_view name, const std::wstring& path) {
  // Slots count from 0 and people from 1, so slot 0 is called entry 1.
  return L"The directory file " + Quoted(path) + L" cannot be saved: its entry " + std::to_wstring(slot + 1) +
         L", \"" + std::wstring(name) + L"\", holds " + kWhatCannotBeStored +
         L". The file was left as it was and the new entry was not added.";
}
