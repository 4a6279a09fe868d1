// PeFile: a built program or library read from its file as bytes, PE32 or PE32+ alike: its machine, its
// kind, its sections and its export and import directories, for the tests that check what a build wrote.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "stored_value.h"

namespace test_support {

struct PeExport {
  std::string name;
  DWORD ordinal;  // the export's number: the directory's base plus its place in the address table
  bool operator==(const PeExport&) const = default;
};
void PrintTo(const PeExport& entry, std::ostream* out);

struct PeImport {
  std::string library;
  std::string function;  // empty for a routine imported by its number
  DWORD slot;            // the relative address of its slot in the import address table
};

struct PeExports {
  std::string module_name;
  DWORD base = 0;
  DWORD functions = 0;
  std::vector<PeExport> named;  // in the order of the name table
};

class PeFile {
 public:
  // The file at `path`; an unreadable file reads as one without headers.
  explicit PeFile(const std::wstring& path);

  // Whether the DOS and NT signatures and a PE32 or PE32+ optional header are there.
  bool valid() const { return valid_; }
  WORD machine() const { return file_header_.Machine; }
  // PE32+, the format of 64-bit images, rather than PE32.
  bool pe32_plus() const { return magic_ == IMAGE_NT_OPTIONAL_HDR64_MAGIC; }
  bool library() const { return (file_header_.Characteristics & IMAGE_FILE_DLL) != 0; }
  // The size of a pointer in the image's code: 4 for PE32, 8 for PE32+.
  size_t pointer_size() const { return pe32_plus() ? 8 : 4; }

  // The file offset at which the image's relative address lies, through the section table; the file's
  // size when no section's data holds it.
  size_t FileOffset(DWORD address) const;
  // The export directory; none when the image has no export directory.
  std::optional<PeExports> Exports() const;
  // Every imported routine, library by library in the order of the import directory.
  std::vector<PeImport> Imports() const;

  template <typename Value>
  Value At(size_t offset) const {
    return StoredValue<Value>(bytes_, offset);
  }
  // The NUL-terminated text at `offset`.
  std::string TextAt(size_t offset) const;

 private:
  std::vector<BYTE> bytes_;
  bool valid_ = false;
  IMAGE_FILE_HEADER file_header_{};
  WORD magic_ = 0;
  IMAGE_DATA_DIRECTORY export_directory_{};
  IMAGE_DATA_DIRECTORY import_directory_{};
  size_t sections_ = 0;  // file offset of the section table
};

// The type libraries' system kind of code for `machine`: SYS_WIN32 for x86, SYS_WIN64 for x64, and no
// valid kind for any other.
SYSKIND SystemKindOf(WORD machine);

}  // namespace test_support
