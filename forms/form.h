// A top-level window holding controls: loaded on first showing, shown normally or modally, and hidden
// without being destroyed, so it keeps its state between showings.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "control.h"
#include "gdi_object.h"
#include "twips.h"
#include "unique_window.h"

namespace forms {

// The step at which a form's load failed.
enum class LoadFailure {
  kNone,
  kWindowClass,  // the form's window class could not be registered
  kWindow,       // the window, its hidden owner or one of its controls could not be made
  kLoadEvent,    // the load event failed
};

enum class BorderStyle {
  kSizable,      // the usual resizable frame with minimise and maximise buttons
  kFixedDialog,  // fixed size, close button only
};

struct FormSettings {
  std::wstring caption;
  // The client area: its corner's place on the screen and its size.
  TwipsRect client;
  BorderStyle border = BorderStyle::kSizable;
  bool show_in_taskbar = true;
  // The title of the form's message boxes.
  std::wstring application_title;
  // The icon group of the form's module shown in its title bar and task-bar button; 0 for none.
  WORD icon = 0;
};

class Form {
 public:
  explicit Form(FormSettings settings);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  virtual ~Form();

  // Makes the window and its controls and runs the load event, once. A failed load destroys what it
  // made and returns the failure; the next call loads afresh. The window goes where the settings place
  // it, moved just inside the work area of its monitor where that place would put part of it outside
  // (at a high resolution, say).
  HRESULT Load();
  bool Loaded() const { return static_cast<bool>(window_); }
  // Where the last load failed; kNone after a load that succeeded.
  LoadFailure LastLoadFailure() const { return load_failure_; }

  // Loads if needed (or runs OnShowAgain), then shows the form. Both showings of a hidden form raise the
  // showing event first.
  HRESULT Show();
  // Loads if needed (or runs OnShowAgain), then shows the form on the calling thread with every other
  // enabled top-level window of the thread disabled, and returns when the form hides itself. Only those
  // windows are enabled again. Fails without showing when the form is already visible.
  HRESULT ShowModal();
  void Hide();
  bool Visible() const { return window_ && IsWindowVisible(window_.get()); }

  HWND hwnd() const { return window_.get(); }

  // Gives `control` the focus: at once while the form is the active window, otherwise when it is next
  // activated. Without a call the form keeps, from one activation to the next, the focus it last had.
  void SetFocusTo(const Control& control);

  // A message box owned by the form, titled with the application's title; returns the answer (IDOK...).
  int ShowMessage(const std::wstring& text, UINT buttons);

  // The control behind a child window of a form, or null once the control is gone: the controls of a
  // dying form are forgotten before their windows go.
  static Control* ControlBehind(HWND child);

 protected:
  // The controls in the order their windows are made, which is the tab order of those that take the
  // focus; called once, from the derived form's constructor.
  void AddControls(std::initializer_list<Control*> controls) { controls_.assign(controls); }

  // The load event, after the controls exist and before the first showing.
  virtual HRESULT OnLoad() { return S_OK; }
  // Before each later showing of the loaded form, while it is still hidden; a failure ends that showing
  // before anything shows, and the form stays loaded.
  virtual HRESULT OnShowAgain() { return S_OK; }
  // The showing event, after the load (or OnShowAgain) and before each showing of a hidden form, the first
  // and every later one: the place to choose where the person starts.
  virtual void OnShowing() {}
  // The title bar's close button or Alt+F4; by default the form only hides.
  virtual void OnClose() { Hide(); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  Control* ControlOf(HWND child) const;
  HRESULT LoadSteps();
  // Load on the first showing, OnShowAgain on a later one of a hidden form.
  HRESULT PrepareShowing();
  HRESULT CreateWindowAndControls();
  void Unload();
  void Activated(bool active);
  static BOOL CALLBACK CollectIfEnabled(HWND window, LPARAM self);
  void DisableOtherWindows();
  void EnableDisabledWindows();
  void RunModalLoop();

  FormSettings settings_;
  std::vector<Control*> controls_;
  // Set by WM_NCCREATE and given up at WM_NCDESTROY, so it names the window only while it exists.
  UniqueWindow window_;
  // A hidden owner keeps a form out of the task bar.
  UniqueWindow hidden_owner_;
  GdiObject<HFONT> font_;
  HWND focus_ = nullptr;
  bool holds_class_ = false;
  LoadFailure load_failure_ = LoadFailure::kNone;
  bool modal_ = false;
  std::vector<HWND> disabled_for_modal_;
};

// Runs the thread's message loop for a program whose main window is `main_form` until the quit message
// comes, with the same keyboard handling as a modal showing; returns the quit message's exit code.
int RunMessageLoop(const Form& main_form);

}  // namespace forms
