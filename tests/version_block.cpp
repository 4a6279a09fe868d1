#include "version_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "environment.h"
#include "stored_value.h"

namespace test_support {
namespace {

size_t Aligned(size_t offset) { return (offset + 3) & ~size_t{3}; }

// Reads nodes out of a block's bytes and notes where their lengths do not add up.
class NodeReader {
 public:
  NodeReader(const std::vector<BYTE>& bytes, std::vector<std::string>& faults) : bytes_(bytes), faults_(faults) {}

  // The node at `start`; `end` receives where it says it ends.
  VersionNode Read(size_t start, size_t& end) {
    VersionNode node;
    const WORD length = At<WORD>(start);
    const WORD value_length = At<WORD>(start + 2);
    node.text = At<WORD>(start + 4) == 1;
    end = start + length;
    if (end > bytes_.size()) Fault(start, "runs past the end of the bytes");
    size_t at = start + 6;
    for (wchar_t c = At<wchar_t>(at); c; c = At<wchar_t>(at)) {
      node.key.push_back(c);
      at += sizeof(wchar_t);
    }
    at = Aligned(at + sizeof(wchar_t));
    // A text's length counts characters, any other value's bytes.
    if (node.text) {
      for (WORD index = 0; index < value_length; ++index) node.text_value.push_back(At<wchar_t>(at + 2 * index));
      node.text_value.resize(std::wcslen(node.text_value.c_str()));
      at += 2 * value_length;
    } else {
      node.bytes.assign(bytes_.begin() + std::min(at, bytes_.size()),
                        bytes_.begin() + std::min(at + value_length, bytes_.size()));
      at += value_length;
    }
    for (at = Aligned(at); at < end; at = Aligned(at)) {
      size_t child_end = 0;
      node.children.push_back(Read(at, child_end));
      if (child_end <= at) {
        Fault(at, "has no length");
        break;
      }
      at = child_end;
    }
    if (at != Aligned(end)) Fault(start, "is not filled exactly by its children");
    return node;
  }

 private:
  template <typename Value>
  Value At(size_t offset) const {
    return StoredValue<Value>(bytes_, offset);
  }
  void Fault(size_t offset, const char* what) {
    faults_.push_back("the node at " + std::to_string(offset) + " " + what);
  }

  const std::vector<BYTE>& bytes_;
  std::vector<std::string>& faults_;
};

bool SameKey(std::wstring_view key, std::wstring_view wanted) {
  return CompareStringOrdinal(key.data(), static_cast<int>(key.size()), wanted.data(), static_cast<int>(wanted.size()),
                              TRUE) == CSTR_EQUAL;
}

}  // namespace

const VersionNode* VersionNode::Find(std::wstring_view path) const {
  const VersionNode* node = this;
  while (node && !path.empty()) {
    const size_t separator = path.find(L'\\');
    const std::wstring_view key = path.substr(0, separator);
    path = separator == std::wstring_view::npos ? std::wstring_view() : path.substr(separator + 1);
    if (key.empty()) continue;
    const VersionNode* parent = node;
    node = nullptr;
    for (const VersionNode& child : parent->children) {
      if (SameKey(child.key, key)) {
        node = &child;
        break;
      }
    }
  }
  return node;
}

VersionBlock::VersionBlock(const std::vector<BYTE>& bytes) {
  if (bytes.empty()) return;
  root_ = NodeReader(bytes, faults_).Read(0, length_);
}

VersionBlock VersionBlock::OfFile(const std::wstring& path) {
  DWORD ignored = 0;
  std::vector<BYTE> bytes(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  if (!bytes.empty() && !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(bytes.size()), bytes.data())) {
    bytes.clear();
  }
  return VersionBlock(bytes);
}

std::optional<VS_FIXEDFILEINFO> VersionBlock::Fixed() const {
  if (root_.bytes.size() != sizeof(VS_FIXEDFILEINFO)) return std::nullopt;
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, root_.bytes.data(), sizeof fixed);
  return fixed;
}

std::optional<std::wstring> VersionBlock::String(std::wstring_view name) const {
  const VersionNode* table = root_.Find(L"StringFileInfo\\040904B0");
  const VersionNode* value = table ? table->Find(name) : nullptr;
  if (!value || !value->text) return std::nullopt;
  return value->text_value;
}

std::wstring ProductVersion::Text() const {
  return std::to_wstring(major) + (minor < 10 ? L".0" : L".") + std::to_wstring(minor);
}

std::wstring ProductVersion::ListText() const { return std::to_wstring(major) + L", " + std::to_wstring(minor); }

ProductVersion BuildsProductVersion() {
  const auto number = [](const wchar_t* name) { return static_cast<WORD>(std::stoul(L"0" + Environment(name))); };
  return {number(L"PRODUCT_VERSION_MAJOR"), number(L"PRODUCT_VERSION_MINOR")};
}

void ExpectFixedVersion(const VS_FIXEDFILEINFO& fixed, const FixedVersion& expected) {
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileVersionMS, expected.version_ms);
  EXPECT_EQ(fixed.dwFileVersionLS, expected.version_ls);
  EXPECT_EQ(fixed.dwProductVersionMS, expected.version_ms);
  EXPECT_EQ(fixed.dwProductVersionLS, expected.version_ls);
  EXPECT_EQ(fixed.dwFileFlags & fixed.dwFileFlagsMask, expected.flags);
  EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
  EXPECT_EQ(fixed.dwFileType, expected.type);
  EXPECT_EQ(fixed.dwFileSubtype, 0u);
}

}  // namespace test_support
