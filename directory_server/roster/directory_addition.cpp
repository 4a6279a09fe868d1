#include "directory_addition.h"

#include <memory>
#include <string_view>

#include "bstr.h"
#include "directory_file.h"
#include "directory_messages.h"

namespace roster {

HRESULT AddToDirectory(BSTR name, BSTR number, std::wstring& why) {
  std::wstring path;
  const HRESULT found = Directory_Path(path);
  if (FAILED(found)) {
    why = DescribeSettingFailure(found);
    return found;
  }
  // What the file holds after the addition, which Add has no use for.
  const auto entries = std::make_unique<DirectoryLists>();
  const HRESULT added = AppendDirectoryEntry(path, name, number, *entries);
  // The dialog's own sentence for an Add that failed.
  if (FAILED(added)) why = DescribeFailedAdd(added, ViewOf(name), path);
  return added;
}

}  // namespace roster
