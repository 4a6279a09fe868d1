// Variant: the one owner of what a VARIANT holds (a string, an object reference...), cleared exactly once.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "bstr.h"

class Variant {
 public:
  Variant() { VariantInit(&value_); }
  ~Variant() { VariantClear(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;

  VARTYPE type() const { return V_VT(&value_); }
  const VARIANT& get() const { return value_; }

  // The place for an API to put a new value; whatever was held before is cleared first.
  VARIANT* Receive() {
    VariantClear(&value_);
    return &value_;
  }
  // Takes the string out, leaving the VARIANT empty; an empty Bstr when it holds no string.
  Bstr TakeString() {
    Bstr text;
    if (V_VT(&value_) == VT_BSTR) {
      text.Reset(V_BSTR(&value_));
      V_VT(&value_) = VT_EMPTY;
    }
    return text;
  }

 private:
  VARIANT value_;
};
