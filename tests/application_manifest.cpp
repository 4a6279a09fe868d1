/*
 * Reads a program's manifest by two routes: its settings through an activation context made from
 * the file, its elements by giving the raw resource text to the XML parser. ExpectDpiAwareManifest
 * joins them, checking the settings first and then passing the text from EmbeddedManifest to a
 * Manifest, whose assemblyIdentity it compares with the file. COM must be initialised on the
 * thread before a Manifest is made and stay so until its elements are released.
 */
#include "application_manifest.h"

#include <gtest/gtest.h>

#include "bstr.h"
#include "pe_file.h"
#include "resource_file.h"
#include "unique_owner.h"
#include "variant.h"

namespace test_support {
namespace {

struct ActivationContextTraits {
  using Handle = HANDLE;
  // CreateActCtxW reports failure with INVALID_HANDLE_VALUE, not null, so that value stands for no
  // context.
  static Handle None() { return INVALID_HANDLE_VALUE; }
  static void Release(Handle context) { ReleaseActCtx(context); }
};
using ActivationContext = UniqueOwner<ActivationContextTraits>;

// A template because the document and the element interfaces each declare getElementsByTagName
// themselves, not in their common base. It finds descendants at any depth and returns an empty
// list on failure. The parent must not be null, so a Manifest that tests false must not be asked
// for elements.
template <typename Parent>
std::vector<ManifestElement> ElementsNamed(Parent* parent, const wchar_t* name) {
  std::vector<ManifestElement> elements;
  ComPtr<IXMLDOMNodeList> list;
  long count = 0;
  if (FAILED(parent->getElementsByTagName(Bstr(name).get(), list.Receive())) || FAILED(list->get_length(&count)))
    return elements;
  for (long index = 0; index < count; ++index) {
    ComPtr<IXMLDOMNode> node;
    ComPtr<IXMLDOMElement> element;
    // The list hands out plain nodes, while attributes are read through the element interface; a
    // node without it is skipped.
    if (SUCCEEDED(list->get_item(index, node.Receive())) &&
        SUCCEEDED(node->QueryInterface(IID_IXMLDOMElement, element.ReceiveVoid())))
      elements.emplace_back(std::move(element));
  }
  return elements;
}

// The length is passed explicitly, so no terminating null is counted or stored. Empty text gives a
// size of 0 and an empty result.
std::wstring Widened(const std::string& utf8_text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(), static_cast<int>(utf8_text.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8_text.data(), static_cast<int>(utf8_text.size()), text.data(), size);
  return text;
}

}  // namespace

std::optional<std::string> EmbeddedManifest(const std::wstring& program) {
  const ResourceFile file(program);
  const std::vector<BYTE> bytes = file.Data(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
  if (bytes.empty()) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

std::optional<std::wstring> ManifestSetting(const std::wstring& program, const wchar_t* name_space,
                                            const wchar_t* name) {
  ACTCTXW description{};
  description.cbSize = sizeof description;
  // Without this flag the resource name set below would not be taken into account.
  description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  description.lpSource = program.c_str();
  description.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
  const ActivationContext context(CreateActCtxW(&description));
  if (!context) return std::nullopt;
  // Room for 63 characters and the terminating null; a longer value fails the query and is
  // reported as none.
  wchar_t value[64] = L"";
  SIZE_T length = 0;
  if (!QueryActCtxSettingsW(0, context.get(), name_space, name, value, 64, &length)) return std::nullopt;
  return std::wstring(value);
}

Manifest ExpectDpiAwareManifest(const std::wstring& program, const wchar_t* name) {
  EXPECT_EQ(ManifestSetting(program, kWindowsSettings2005, L"dpiAware"), L"true");
  // Windows 10 and later read this one first.
  EXPECT_EQ(ManifestSetting(program, kWindowsSettings2016, L"dpiAwareness"), L"system");
  const std::optional<std::string> text = EmbeddedManifest(program);
  EXPECT_TRUE(text) << "the program carries no manifest";
  Manifest manifest(text.value_or(""));
  EXPECT_TRUE(manifest) << "the manifest does not read as XML";
  // A failed EXPECT does not end the function, so this return keeps Named from being called
  // without a document; the size check further down protects identity[0] in the same way.
  if (!manifest) return manifest;
  const std::vector<ManifestElement> identity = manifest.Named(L"assemblyIdentity");
  EXPECT_EQ(identity.size(), 1u);
  if (identity.size() != 1) return manifest;
  EXPECT_EQ(identity[0].Attribute(L"name"), name);
  const bool x64 = PeFile(program).machine() == IMAGE_FILE_MACHINE_AMD64;
  EXPECT_EQ(identity[0].Attribute(L"processorArchitecture"), x64 ? L"amd64" : L"x86");
  EXPECT_EQ(identity[0].Attribute(L"type"), L"win32");
  return manifest;
}

std::optional<std::wstring> ManifestElement::Attribute(const wchar_t* name) const {
  Variant value;
  // A missing attribute gives S_FALSE, which SUCCEEDED would accept, hence the comparison with
  // S_OK.
  if (element_->getAttribute(Bstr(name).get(), value.Receive()) != S_OK || value.type() != VT_BSTR)
    return std::nullopt;
  return std::wstring(value.TakeString().view());
}

std::vector<ManifestElement> ManifestElement::Below(const wchar_t* name) const {
  return ElementsNamed(element_.get(), name);
}

Manifest::Manifest(const std::string& utf8_text) {
  ComPtr<IXMLDOMDocument> document;
  HRESULT result =
      CoCreateInstance(CLSID_DOMDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument, document.ReceiveVoid());
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // The parser takes the text as UTF-16, without the encoding's mark at its start.
  std::wstring text = Widened(utf8_text);
  // The mark is three bytes in UTF-8 but a single UTF-16 unit after widening, so one character is
  // erased.
  if (!text.empty() && text.front() == L'\xFEFF') text.erase(0, 1);
  if (SUCCEEDED(result)) result = document->loadXML(Bstr(text).get(), &loaded);
  // Malformed text can come back with a success code and loaded still false, so both are checked.
  // Otherwise document_ stays empty and the Manifest tests false.
  if (SUCCEEDED(result) && loaded) document_ = std::move(document);
}

std::vector<ManifestElement> Manifest::Named(const wchar_t* name) const {
  return ElementsNamed(document_.get(), name);
}

}  // namespace test_support
