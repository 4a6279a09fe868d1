#include "form.h"

#include <algorithm>

#include "last_error.h"
#include "string_table.h"

namespace forms {
namespace {

constexpr wchar_t kWindowClass[] = L"FormsToolkitForm";
// Controls get identifiers from here up, clear of the IDOK and IDCANCEL that the dialog manager sends
// for Enter and Esc.
constexpr int kFirstControlId = 100;

// The window class lives while any form is loaded, so a library holding forms can be unloaded and
// loaded again without leaving a class behind that points into unmapped code.
int g_form_windows = 0;

// A class of this name that this module holds already serves the forms only if its procedure is theirs:
// one left registered by an earlier load whose windows on another thread kept it. One registered by
// another hand would serve the form's windows with a procedure of its own.
bool HoldsFormClass(WNDPROC procedure) {
  WNDCLASSEXW found{};
  found.cbSize = sizeof found;
  return GetClassInfoExW(CodeModule(), kWindowClass, &found) && found.lpfnWndProc == procedure;
}

// S_OK, or why the class cannot serve the forms: the registration's own failure, which a class of
// another hand's makes ERROR_CLASS_ALREADY_EXISTS.
HRESULT RegisterFormClass(WNDPROC procedure) {
  if (g_form_windows++ > 0) return S_OK;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = CodeModule();
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  if (RegisterClassExW(&window_class)) return S_OK;
  const HRESULT refused = LastError();
  if (refused == HRESULT_FROM_WIN32(ERROR_CLASS_ALREADY_EXISTS) && HoldsFormClass(procedure)) return S_OK;
  --g_form_windows;
  return refused;
}

void ReleaseFormClass() {
  if (--g_form_windows == 0) UnregisterClassW(kWindowClass, CodeModule());
}

// Shared icons stay with the module's resources, so the window holds them without owning them.
void ShowIcon(HWND window, WORD icon) {
  const auto load = [&](int width_metric, int height_metric) {
    return reinterpret_cast<LPARAM>(LoadImageW(CodeModule(), MAKEINTRESOURCEW(icon), IMAGE_ICON,
                                               GetSystemMetrics(width_metric), GetSystemMetrics(height_metric),
                                               LR_SHARED));
  };
  SendMessageW(window, WM_SETICON, ICON_BIG, load(SM_CXICON, SM_CYICON));
  SendMessageW(window, WM_SETICON, ICON_SMALL, load(SM_CXSMICON, SM_CYSMICON));
}

HFONT CreateMessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

// Where `outer` would put part of the window off the work area of the monitor nearest it, it moves just
// inside; a window larger than the work area keeps its left and top edges (and its title bar) inside.
void MoveInsideWorkArea(RECT& outer) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  const auto shift = [](LONG low, LONG high, LONG work_low, LONG work_high) {
    if (high > work_high) return std::max(work_high - high, work_low - low);
    return std::max(work_low - low, 0L);
  };
  OffsetRect(&outer, shift(outer.left, outer.right, work.left, work.right),
             shift(outer.top, outer.bottom, work.top, work.bottom));
}

struct FrameStyle {
  DWORD style;
  DWORD extended_style;
};

FrameStyle StyleOf(const FormSettings& settings) {
  if (settings.border == BorderStyle::kFixedDialog)
    return {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE};
  return {WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE};
}

// The dialog manager would press the focused button on Enter; here Enter and Esc press nothing and
// go to the focused control like any other key.
bool IsEnterOrEsc(const MSG& message) {
  const bool key = message.message == WM_KEYDOWN || message.message == WM_KEYUP || message.message == WM_CHAR;
  return key && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE);
}

}  // namespace

Form::Form(FormSettings settings) : settings_(std::move(settings)) {}

Form::~Form() {
  // The controls are members of the derived form and are gone by now; their windows go with the form's,
  // and nothing may reach the controls themselves any more.
  controls_.clear();
  Unload();
}

HRESULT Form::Load() {
  if (window_) return S_OK;
  if (const HRESULT result = LoadSteps(); FAILED(result)) {
    Unload();
    return result;
  }
  for (Control* control : controls_) control->PutInPendingText();
  return S_OK;
}

// The step under way is the one that failed, should it fail.
HRESULT Form::LoadSteps() {
  load_failure_ = LoadFailure::kWindowClass;
  if (const HRESULT registered = RegisterFormClass(&Form::Procedure); FAILED(registered)) return registered;
  holds_class_ = true;
  load_failure_ = LoadFailure::kWindow;
  if (const HRESULT made = CreateWindowAndControls(); FAILED(made)) return made;
  load_failure_ = LoadFailure::kLoadEvent;
  if (const HRESULT loaded = OnLoad(); FAILED(loaded)) return loaded;
  load_failure_ = LoadFailure::kNone;
  return S_OK;
}

HRESULT Form::CreateWindowAndControls() {
  const FrameStyle frame = StyleOf(settings_);
  const ScreenResolution resolution = ScreenResolution::Current();
  RECT outer = TwipsToPixels(settings_.client, resolution);
  AdjustWindowRectEx(&outer, frame.style, FALSE, frame.extended_style);
  MoveInsideWorkArea(outer);
  if (!settings_.show_in_taskbar) {
    hidden_owner_ = UniqueWindow(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                                CodeModule(), nullptr));
    if (!hidden_owner_) return LastError();
  }
  // WM_NCCREATE binds the window to this form.
  HWND window = CreateWindowExW(frame.extended_style, kWindowClass, settings_.caption.c_str(), frame.style,
                                outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                                hidden_owner_.get(), nullptr, CodeModule(), this);
  if (!window) return LastError();
  if (settings_.icon) ShowIcon(window, settings_.icon);
  font_.Reset(CreateMessageFont());
  for (size_t index = 0; index < controls_.size(); ++index) {
    if (!controls_[index]->Create(window, kFirstControlId + static_cast<int>(index), font_.get(), resolution))
      return LastError();
  }
  return S_OK;
}

void Form::Unload() {
  EnableDisabledWindows();
  window_.Destroy();
  hidden_owner_.Destroy();
  font_.Reset();
  if (holds_class_) ReleaseFormClass();
  holds_class_ = false;
}

HRESULT Form::PrepareShowing() {
  if (!window_) return Load();
  return Visible() ? S_OK : OnShowAgain();
}

HRESULT Form::Show() {
  if (const HRESULT prepared = PrepareShowing(); FAILED(prepared)) return prepared;
  if (Visible()) return S_OK;
  OnShowing();
  ShowWindow(window_.get(), SW_SHOW);
  return S_OK;
}

HRESULT Form::ShowModal() {
  if (const HRESULT prepared = PrepareShowing(); FAILED(prepared)) return prepared;
  if (Visible()) return E_UNEXPECTED;
  HWND previously_active = GetActiveWindow();
  OnShowing();
  DisableOtherWindows();
  modal_ = true;
  ShowWindow(window_.get(), SW_SHOW);
  RunModalLoop();
  modal_ = false;
  EnableDisabledWindows();
  if (previously_active && IsWindow(previously_active) && IsWindowVisible(previously_active) &&
      IsWindowEnabled(previously_active))
    SetActiveWindow(previously_active);
  return S_OK;
}

void Form::RunModalLoop() {
  MSG message;
  while (Visible()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == -1) break;
    if (!got) {
      // Quitting ends the modal showing as the close box would, so no earlier answer is taken for this
      // showing's; the quit goes on to the caller's own loop.
      OnClose();
      Hide();
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (IsEnterOrEsc(message) || !IsDialogMessageW(window_.get(), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

void Form::Hide() {
  if (!window_) return;
  // The caller's windows come back before the form goes, so one of them takes the activation.
  if (modal_) EnableDisabledWindows();
  ShowWindow(window_.get(), SW_HIDE);
  // A hide inside a message sent from another thread or process does not make GetMessage return.
  PostMessageW(window_.get(), WM_NULL, 0, 0);
}

int Form::ShowMessage(const std::wstring& text, UINT buttons) {
  // As the system does for its own dialogs: end any mouse tracking first, so that a scroll bar's
  // arrow does not go on repeating under the box.
  if (window_) SendMessageW(window_.get(), WM_CANCELMODE, 0, 0);
  return MessageBoxW(window_.get(), text.c_str(), settings_.application_title.c_str(), buttons);
}

int RunMessageLoop(const Form& main_form) {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == -1) return -1;
    if (!got) return static_cast<int>(message.wParam);
    if (IsEnterOrEsc(message) || !IsDialogMessageW(main_form.hwnd(), &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

BOOL CALLBACK Form::CollectIfEnabled(HWND window, LPARAM self) {
  auto* form = reinterpret_cast<Form*>(self);
  if (window != form->window_.get() && window != form->hidden_owner_.get() && IsWindowEnabled(window))
    form->disabled_for_modal_.push_back(window);
  return TRUE;
}

void Form::DisableOtherWindows() {
  EnumThreadWindows(GetCurrentThreadId(), CollectIfEnabled, reinterpret_cast<LPARAM>(this));
  for (HWND window : disabled_for_modal_) EnableWindow(window, FALSE);
}

void Form::EnableDisabledWindows() {
  for (HWND window : disabled_for_modal_) {
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  disabled_for_modal_.clear();
}

void Form::SetFocusTo(const Control& control) {
  focus_ = control.hwnd();
  if (window_ && GetActiveWindow() == window_.get()) SetFocus(focus_);
}

void Form::Activated(bool active) {
  if (!active) {
    HWND focus = GetFocus();
    if (focus && IsChild(window_.get(), focus)) focus_ = focus;
    return;
  }
  HWND target = focus_ && IsWindow(focus_) && IsWindowEnabled(focus_) ? focus_ : nullptr;
  if (!target) target = GetNextDlgTabItem(window_.get(), nullptr, FALSE);
  SetFocus(target ? target : window_.get());
}

Control* Form::ControlBehind(HWND child) {
  HWND parent = GetParent(child);
  // Only a form's window runs this procedure, and its slot names the form while the window exists.
  if (!parent || GetWindowLongPtrW(parent, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&Form::Procedure))
    return nullptr;
  const auto* form = reinterpret_cast<const Form*>(GetWindowLongPtrW(parent, GWLP_USERDATA));
  return form ? form->ControlOf(child) : nullptr;
}

// A control's identifier is kFirstControlId plus its place in the tab order.
Control* Form::ControlOf(HWND child) const {
  const size_t index = static_cast<size_t>(GetDlgCtrlID(child) - kFirstControlId);
  if (index >= controls_.size() || controls_[index]->hwnd() != child) return nullptr;
  return controls_[index];
}

LRESULT CALLBACK Form::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    form->window_ = UniqueWindow(window);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    for (Control* control : form->controls_) control->Forget();
    form->window_.Forget();
    form->focus_ = nullptr;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  return form->Handle(message, wparam, lparam);
}

LRESULT Form::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // Enter and Esc come as IDOK and IDCANCEL with no control behind them: they press nothing.
      if (lparam) {
        if (Control* control = ControlOf(reinterpret_cast<HWND>(lparam))) control->Command(HIWORD(wparam));
      }
      return 0;
    case WM_VSCROLL:
      if (lparam) {
        if (Control* control = ControlOf(reinterpret_cast<HWND>(lparam))) control->Scroll(LOWORD(wparam));
      }
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_ACTIVATE:
      Activated(LOWORD(wparam) != WA_INACTIVE);
      return 0;
    case WM_CANCELMODE: {
      // A control tracking the mouse (a scroll bar repeating its arrow) ends as if the button were
      // released; otherwise its repeat timer keeps stepping under a message box.
      HWND capture = GetCapture();
      if (capture && IsChild(window_.get(), capture)) SendMessageW(capture, WM_LBUTTONUP, 0, MAKELPARAM(-1, -1));
      if (GetCapture() == capture && capture && IsChild(window_.get(), capture)) ReleaseCapture();
      break;
    }
    default: break;
  }
  return DefWindowProcW(window_.get(), message, wparam, lparam);
}

}  // namespace forms
