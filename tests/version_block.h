// VersionBlock: a version resource (VS_VERSIONINFO) read node by node from its bytes with every length
// checked, for the tests that check what a build or a setup wrote there: the fixed version, the strings
// and the translations.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// One node of a block: its key, its value (a text or bytes) and the nodes inside it.
struct VersionNode {
  std::wstring key;
  bool text = false;
  std::wstring text_value;  // up to the null that ends it
  std::vector<BYTE> bytes;
  std::vector<VersionNode> children;

  // The node at `path` below this one, keys separated by backslashes and compared without regard to case,
  // as the platform's VerQueryValue takes them ("StringFileInfo\\040904B0\\ProductName"); null when there
  // is none.
  const VersionNode* Find(std::wstring_view path) const;
};

class VersionBlock {
 public:
  // The block that `bytes` begin with; what follows it is not read.
  explicit VersionBlock(const std::vector<BYTE>& bytes);
  // The block of the file at `path` as the system hands it out (GetFileVersionInfoW), in whatever language
  // the file has it; a block without a key when the file has none.
  static VersionBlock OfFile(const std::wstring& path);

  const VersionNode& root() const { return root_; }
  // The bytes the block says it takes.
  size_t length() const { return length_; }
  // Where the lengths do not add up: a node that runs past the bytes or has no length, children that do
  // not fill their parent exactly. Empty for a sound block.
  const std::vector<std::string>& faults() const { return faults_; }

  // The root's value, when it has the size of one.
  std::optional<VS_FIXEDFILEINFO> Fixed() const;
  // A text of the string table for English (United States) in Unicode, 040904B0, the one the product's
  // files and its setup carry; none when there is no such text.
  std::optional<std::wstring> String(std::wstring_view name) const;

 private:
  VersionNode root_;
  size_t length_ = 0;
  std::vector<std::string> faults_;
};

// What the fixed part of each of the product's version blocks holds: its signature, one version for the
// file and the product, these of the flags it marks as valid, 32-bit Windows, the file's type and no
// subtype.
struct FixedVersion {
  DWORD version_ms;  // the first two fields
  DWORD version_ls;  // the last two
  DWORD flags;
  DWORD type;  // VFT_APP, VFT_DLL
};
// Checks `fixed` against it with GoogleTest's expectations.
void ExpectFixedVersion(const VS_FIXEDFILEINFO& fixed, const FixedVersion& expected);

// The product's version as the build has it, the project's VERSION (the tests' environment carries it).
struct ProductVersion {
  WORD major;
  WORD minor;
  // The first two fields of a fixed version.
  DWORD Fields() const { return MAKELONG(minor, major); }
  // "1.00": as the programs and the setup show it.
  std::wstring Text() const;
  // "1, 0": as the start of a version block's comma-separated text.
  std::wstring ListText() const;
};
ProductVersion BuildsProductVersion();

}  // namespace test_support
