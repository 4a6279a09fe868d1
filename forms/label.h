// A line of static text; it takes no focus and is skipped by Tab.
#pragma once

#include "control.h"

namespace forms {

class Label : public Control {
 public:
  Label(std::wstring_view text, TwipsRect placement) : Control(text, placement) {}

 private:
  WindowKind Kind() const override { return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0}; }
};

}  // namespace forms
