// The part every control of a form shares: its window, place, text and enabled state.
// Text and enabled state may be set before the form is loaded; they are applied when the window is made,
// except where a control's kind puts its text in only after the form's load event.
// A control is found from its window through its form, by the window's identifier, so that making one
// costs no extra trip to the window server.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "twips.h"

namespace forms {

class Form;

class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  HWND hwnd() const { return hwnd_; }
  const TwipsRect& placement() const { return placement_; }

  std::wstring Text() const;
  void SetText(std::wstring_view text);

  bool Enabled() const { return enabled_; }
  // Disabling the control that has the focus hands the focus on to the next tab stop, so the
  // keyboard keeps working.
  void SetEnabled(bool enabled);

 protected:
  Control(std::wstring_view text, TwipsRect placement) : text_(text), placement_(placement) {}

  struct WindowKind {
    const wchar_t* class_name;
    DWORD style;
    DWORD extended_style;
    // The window is made empty and takes the text after the load event, unless the load sets one: the
    // load mostly replaces an edit box's designed text, and each text an edit box takes costs it a good
    // part of a millisecond under Wine.
    bool text_after_load = false;
  };
  virtual WindowKind Kind() const = 0;
  // Runs once the window exists, before the form's load event.
  virtual void Created() {}

 private:
  friend class Form;
  // Called by the form: makes the window as its child with the given identifier, placed at the
  // resolution the form read for its whole layout.
  bool Create(HWND parent, int id, HFONT font, const ScreenResolution& resolution);
  // Called by the form once the load event has run.
  void PutInPendingText();
  void Forget() { hwnd_ = nullptr; }
  // Notifications the form routes to the control that sent them.
  virtual void Command(WORD /*code*/) {}
  virtual void Scroll(WORD /*request*/) {}

  std::wstring text_;
  TwipsRect placement_;
  bool enabled_ = true;
  // The window does not show text_ yet (see WindowKind::text_after_load).
  bool text_pending_ = false;
  HWND hwnd_ = nullptr;
};

}  // namespace forms
