// The application manifest a built program carries (resource type 24, RT_MANIFEST, number 1), read from
// the file as the platform reads it: its settings through an activation context that the platform makes
// from the file, its elements through the platform's XML parser (which needs COM on the thread). The file
// may be of either architecture.
#pragma once

#include <windows.h>
#include <msxml.h>

#include <optional>
#include <string>
#include <vector>

#include "com_ptr.h"

namespace test_support {

// The manifest's bytes, in English (United States) as every resource the builds write; none when the
// program carries none.
std::optional<std::string> EmbeddedManifest(const std::wstring& program);

// The value of the setting `name` in the namespace `name_space` of the manifest's windowsSettings, as the
// platform reads it from the program; none when the manifest sets none or the platform reads no manifest.
std::optional<std::wstring> ManifestSetting(const std::wstring& program, const wchar_t* name_space,
                                            const wchar_t* name);
inline constexpr wchar_t kWindowsSettings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
inline constexpr wchar_t kWindowsSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

// An element of a manifest, with its attributes and the elements below it.
class ManifestElement {
 public:
  explicit ManifestElement(ComPtr<IXMLDOMElement> element) : element_(std::move(element)) {}

  // The attribute's value, or nothing when the element has no such attribute.
  std::optional<std::wstring> Attribute(const wchar_t* name) const;
  // The elements called `name` below this one.
  std::vector<ManifestElement> Below(const wchar_t* name) const;

 private:
  ComPtr<IXMLDOMElement> element_;
};

// A manifest's text as the platform's XML parser reads it; false when it is no well-formed XML.
class Manifest {
 public:
  explicit Manifest(const std::string& utf8_text);
  explicit operator bool() const { return static_cast<bool>(document_); }

  // The elements called `name` anywhere in the manifest.
  std::vector<ManifestElement> Named(const wchar_t* name) const;

 private:
  ComPtr<IXMLDOMDocument> document_;
};

// What every program of the product declares in its manifest, checked as a test: the platform reads the
// program system-aware from the file, and the manifest names the program `name` for the file's own
// architecture. Returns the manifest for the program's further checks; false when it has none.
Manifest ExpectDpiAwareManifest(const std::wstring& program, const wchar_t* name);

}  // namespace test_support
