#include "type_information.h"

#include <gtest/gtest.h>

#include "bstr.h"

namespace test_support {

std::wstring NameOf(ITypeInfo* info, MEMBERID member) {
  Bstr name;
  EXPECT_EQ(info->GetDocumentation(member, name.Receive(), nullptr, nullptr, nullptr), S_OK);
  return std::wstring(name.view());
}

ComPtr<ITypeInfo> ReferencedType(ITypeInfo* info, int implemented) {
  HREFTYPE reference = 0;
  EXPECT_EQ(info->GetRefTypeOfImplType(static_cast<UINT>(implemented), &reference), S_OK);
  ComPtr<ITypeInfo> referenced;
  EXPECT_EQ(info->GetRefTypeInfo(reference, referenced.Receive()), S_OK);
  return referenced;
}

}  // namespace test_support
