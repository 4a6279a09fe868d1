#include "pe_file.h"

#include <ostream>

#include "files.h"

namespace test_support {

void PrintTo(const PeExport& entry, std::ostream* out) { *out << entry.name << " @" << entry.ordinal; }

PeFile::PeFile(const std::wstring& path) {
  if (const std::optional<std::string> bytes = ReadBytes(path)) bytes_.assign(bytes->begin(), bytes->end());
  if (At<WORD>(0) != IMAGE_DOS_SIGNATURE) return;
  const auto headers = static_cast<size_t>(At<LONG>(offsetof(IMAGE_DOS_HEADER, e_lfanew)));
  if (At<DWORD>(headers) != IMAGE_NT_SIGNATURE) return;
  file_header_ = At<IMAGE_FILE_HEADER>(headers + sizeof(DWORD));
  const size_t optional_header = headers + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER);
  magic_ = At<WORD>(optional_header);
  // The two optional headers differ in the size of their address fields, and so in where the data
  // directories begin.
  if (magic_ == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
    const auto header = At<IMAGE_OPTIONAL_HEADER32>(optional_header);
    export_directory_ = header.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    import_directory_ = header.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  } else if (magic_ == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
    const auto header = At<IMAGE_OPTIONAL_HEADER64>(optional_header);
    export_directory_ = header.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    import_directory_ = header.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  } else {
    return;
  }
  sections_ = optional_header + file_header_.SizeOfOptionalHeader;
  valid_ = true;
}

size_t PeFile::FileOffset(DWORD address) const {
  for (WORD index = 0; valid_ && index < file_header_.NumberOfSections; ++index) {
    const auto section = At<IMAGE_SECTION_HEADER>(sections_ + index * sizeof(IMAGE_SECTION_HEADER));
    if (address >= section.VirtualAddress && address - section.VirtualAddress < section.SizeOfRawData)
      return address - section.VirtualAddress + section.PointerToRawData;
  }
  return bytes_.size();
}

std::string PeFile::TextAt(size_t offset) const {
  std::string text;
  for (; offset < bytes_.size() && bytes_[offset]; ++offset) text.push_back(static_cast<char>(bytes_[offset]));
  return text;
}

std::optional<PeExports> PeFile::Exports() const {
  if (!valid_ || export_directory_.VirtualAddress == 0) return std::nullopt;
  const auto directory = At<IMAGE_EXPORT_DIRECTORY>(FileOffset(export_directory_.VirtualAddress));
  PeExports exports;
  exports.module_name = TextAt(FileOffset(directory.Name));
  exports.base = directory.Base;
  exports.functions = directory.NumberOfFunctions;
  const size_t names = FileOffset(directory.AddressOfNames);
  const size_t ordinals = FileOffset(directory.AddressOfNameOrdinals);
  for (DWORD index = 0; index < directory.NumberOfNames; ++index) {
    const DWORD name = At<DWORD>(names + sizeof(DWORD) * index);
    const WORD place = At<WORD>(ordinals + sizeof(WORD) * index);
    exports.named.push_back({TextAt(FileOffset(name)), directory.Base + place});
  }
  return exports;
}

std::vector<PeImport> PeFile::Imports() const {
  std::vector<PeImport> imports;
  if (!valid_ || import_directory_.VirtualAddress == 0) return imports;
  // Each entry of a lookup table is pointer-sized; its top bit marks an import by number.
  const ULONGLONG by_number = pe32_plus() ? IMAGE_ORDINAL_FLAG64 : IMAGE_ORDINAL_FLAG32;
  const auto entry_at = [&](size_t offset) -> ULONGLONG {
    return pe32_plus() ? At<ULONGLONG>(offset) : At<DWORD>(offset);
  };
  for (size_t place = FileOffset(import_directory_.VirtualAddress);; place += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const auto library = At<IMAGE_IMPORT_DESCRIPTOR>(place);
    if (library.Name == 0) break;
    const std::string name = TextAt(FileOffset(library.Name));
    // The lookup table keeps the names; the address table, which the loader overwrites, has them too in
    // the file when there is no lookup table.
    const DWORD lookup = library.OriginalFirstThunk ? library.OriginalFirstThunk : library.FirstThunk;
    for (DWORD index = 0;; ++index) {
      const ULONGLONG entry = entry_at(FileOffset(lookup + index * static_cast<DWORD>(pointer_size())));
      if (entry == 0) break;
      const std::string function =
          entry & by_number ? std::string() : TextAt(FileOffset(static_cast<DWORD>(entry)) + sizeof(WORD));
      imports.push_back({name, function, library.FirstThunk + index * static_cast<DWORD>(pointer_size())});
    }
  }
  return imports;
}

SYSKIND SystemKindOf(WORD machine) {
  switch (machine) {
    case IMAGE_FILE_MACHINE_I386: return SYS_WIN32;
    case IMAGE_FILE_MACHINE_AMD64: return SYS_WIN64;
    default: return static_cast<SYSKIND>(-1);
  }
}

}  // namespace test_support
