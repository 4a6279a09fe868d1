// LentDescription: the one owner of a description that a type library or type information lends out
// (a TYPEATTR, FUNCDESC, VARDESC or TLIBATTR), handed back to its lender exactly once.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "com_ptr.h"

template <typename Lender, typename Description, auto GiveBack>
class LentDescription {
 public:
  LentDescription() = default;
  ~LentDescription() { Reset(); }
  LentDescription(const LentDescription&) = delete;
  LentDescription& operator=(const LentDescription&) = delete;

  explicit operator bool() const { return description_ != nullptr; }
  const Description* operator->() const { return description_; }
  const Description& operator*() const { return *description_; }

  // The place for `lender`'s Get... call to put the description; it keeps the lender alive until the
  // description goes back.
  Description** Receive(Lender* lender) {
    Reset();
    lender->AddRef();
    lender_ = ComPtr<Lender>::Adopt(lender);
    return &description_;
  }

  void Reset() {
    if (description_) (lender_.get()->*GiveBack)(description_);
    description_ = nullptr;
    lender_.Reset();
  }

 private:
  ComPtr<Lender> lender_;
  Description* description_ = nullptr;
};

using TypeAttr = LentDescription<ITypeInfo, TYPEATTR, &ITypeInfo::ReleaseTypeAttr>;
using FuncDesc = LentDescription<ITypeInfo, FUNCDESC, &ITypeInfo::ReleaseFuncDesc>;
using VarDesc = LentDescription<ITypeInfo, VARDESC, &ITypeInfo::ReleaseVarDesc>;
using LibAttr = LentDescription<ITypeLib, TLIBATTR, &ITypeLib::ReleaseTLibAttr>;
