// ExcepInfo: the one owner of the strings that an IDispatch::Invoke call puts into its EXCEPINFO.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string_view>

#include "bstr.h"

class ExcepInfo {
 public:
  ExcepInfo() = default;
  ~ExcepInfo() { Clear(); }
  ExcepInfo(const ExcepInfo&) = delete;
  ExcepInfo& operator=(const ExcepInfo&) = delete;

  // The place for Invoke to fill; what was held before is freed first.
  EXCEPINFO* Receive() {
    Clear();
    return &info_;
  }
  // Completes a deferred fill, as a caller must before reading.
  const EXCEPINFO& get() {
    if (info_.pfnDeferredFillIn) {
      auto fill = info_.pfnDeferredFillIn;
      info_.pfnDeferredFillIn = nullptr;
      fill(&info_);
    }
    return info_;
  }
  std::wstring_view description() { return ViewOf(get().bstrDescription); }
  std::wstring_view source() { return ViewOf(get().bstrSource); }

 private:
  void Clear() {
    SysFreeString(info_.bstrSource);
    SysFreeString(info_.bstrDescription);
    SysFreeString(info_.bstrHelpFile);
    info_ = EXCEPINFO{};
  }

  EXCEPINFO info_{};
};
