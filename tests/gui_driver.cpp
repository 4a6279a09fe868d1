/*
 * Lets a script on a second thread steer windows while a modal loop holds the test's own thread.
 * DriveWhile runs the script beside the blocking call; the script posts messages or injects mouse
 * input, and GuiThread::Run posts a checkpoint that shows when the GUI thread has caught up. Two
 * hooks count presses, releases and clicks by window in a map under a lock, and steps such as
 * ClickAndWait compare a count from before the action with a later one. The map is shared and
 * emptied by GuiThread's destructor, so one GuiThread should live at a time.
 */
#include "gui_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "unique_handle.h"
#include "utf8.h"

namespace test_support {
namespace {

constexpr wchar_t kClass[] = L"TestSupportGuiThread";
constexpr UINT kRun = WM_APP + 1;
constexpr UINT kRunAfterEcho = WM_APP + 2;

// Travels from Run to Procedure as a pointer in the message's lparam. Run allocates it and frees
// it once `done` is set; the event is manual-reset and stays set.
struct PendingWork {
  std::function<void()> work;
  UniqueHandle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

// Written by the GUI thread's hooks, read by the script's thread.
std::mutex g_records_lock;
std::map<HWND, GuiThread::Record> g_records;

// The map's operator[] adds a window seen for the first time with all counts at zero. `change`
// runs under the lock, so it must not call RecordOf or Note.
template <typename Change>
void Note(HWND window, Change change) {
  const std::lock_guard lock(g_records_lock);
  change(g_records[window]);
}

// "Button \"Accept\"": enough to tell in a log which window an input went to.
std::string Describe(HWND window) {
  if (!window) return "no window";
  wchar_t class_name[64] = L"";
  GetClassNameW(window, class_name, 64);
  return Utf8(class_name) + " \"" + Utf8(WindowText(window)) + "\"";
}

std::string Describe(POINT point) {
  std::ostringstream out;
  out << "(" << point.x << ", " << point.y << ")";
  return out.str();
}

}  // namespace

LRESULT CALLBACK GuiThread::RecordTaken(int code, WPARAM removal, LPARAM message) {
  const auto* taken = reinterpret_cast<const MSG*>(message);
  // The hook also sees messages that are only peeked at. Counting removals alone keeps a message
  // that is peeked at and then taken from counting twice.
  if (code == HC_ACTION && removal == PM_REMOVE) {
    switch (taken->message) {
      case WM_LBUTTONDOWN:
      // The second press of a quick pair reaches a window whose class wants double clicks as
      // WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, so both count as a press.
      case WM_LBUTTONDBLCLK: Note(taken->hwnd, [](Record& record) { ++record.presses; }); break;
      case WM_LBUTTONUP: Note(taken->hwnd, [](Record& record) { ++record.releases; }); break;
      default: break;
    }
  }
  return CallNextHookEx(nullptr, code, removal, message);
}

LRESULT CALLBACK GuiThread::RecordSent(int code, WPARAM same_thread, LPARAM message) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(message);
  // BN_CLICKED is 0, as is the high word of a menu command; only a control also passes its handle
  // in lParam. The hook runs before the parent's procedure, so a click is counted even when its
  // handler opens a modal loop.
  if (code == HC_ACTION && sent->message == WM_COMMAND && HIWORD(sent->wParam) == BN_CLICKED && sent->lParam)
    Note(reinterpret_cast<HWND>(sent->lParam), [](Record& record) { ++record.clicks; });
  return CallNextHookEx(nullptr, code, same_thread, message);
}

GuiThread::Record GuiThread::RecordOf(HWND window) const {
  const std::lock_guard lock(g_records_lock);
  const auto found = g_records.find(window);
  return found == g_records.end() ? Record{} : found->second;
}

GuiThread::GuiThread() : thread_id_(GetCurrentThreadId()) {
  taken_hook_ = SetWindowsHookExW(WH_GETMESSAGE, RecordTaken, nullptr, thread_id_);
  sent_hook_ = SetWindowsHookExW(WH_CALLWNDPROC, RecordSent, nullptr, thread_id_);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kClass;
  RegisterClassW(&window_class);
  // Checkpoints go to a window, not to the thread, because a modal loop dispatches window messages
  // to their procedure but would drop thread messages.
  window_ = CreateWindowW(kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, window_class.hInstance, nullptr);
}

GuiThread::~GuiThread() {
  DestroyWindow(window_);
  UnhookWindowsHookEx(sent_hook_);
  UnhookWindowsHookEx(taken_hook_);
  // Window handles are reused: the next GuiThread starts from a clean record.
  const std::lock_guard lock(g_records_lock);
  g_records.clear();
}

// Takes a checkpoint in two hops. If message A is queued ahead of kRunAfterEcho and posts B while
// it is handled, the order becomes A, echo, B, kRun, so the work runs after B as well.
LRESULT CALLBACK GuiThread::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kRunAfterEcho) {
    // One more trip through the queue, behind what the earlier messages posted while being handled.
    PostMessageW(window, kRun, wparam, lparam);
    return 0;
  }
  if (message == kRun) {
    auto* pending = reinterpret_cast<PendingWork*>(lparam);
    pending->work();
    SetEvent(pending->done.get());
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Blocks without serving messages, so on the GUI thread itself it could only time out. `work` is
// copied into the heap object, since it may run after this call has given up.
bool GuiThread::Run(const std::function<void()>& work, std::chrono::milliseconds limit) {
  auto* pending = new PendingWork{work};
  if (!PostMessageW(window_, kRunAfterEcho, 0, reinterpret_cast<LPARAM>(pending))) {
    // The message never entered the queue, so this is still the sole owner.
    delete pending;
    return false;
  }
  const bool done = WaitForSingleObject(pending->done.get(), static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
  // On a timeout the work may still run later; leaking it then is the lesser harm in a failing test.
  if (done) {
    // SetEvent is Procedure's last use of the object, so the waiting thread may free it.
    delete pending;
  } else {
    Log("the GUI thread did not reach a checkpoint within " + std::to_string(limit.count()) + " ms");
  }
  return done;
}

void StopScriptOnFailure() {
  // HasFailure counts non-fatal failures too, so an EXPECT that failed earlier in the test also
  // stops the script.
  if (testing::Test::HasFailure()) throw ScriptStopped{};
}

// The calling thread must be the one that made `gui`, because its message loop inside
// `blocking_call` is what runs the script's checkpoints. `returned` tells the driver to stop the
// rescue; `finished` tells this thread that no more checkpoints will come.
void DriveWhile(GuiThread& gui, const std::function<void()>& blocking_call, const std::function<void()>& script,
                const std::function<void()>& rescue) {
  std::atomic<bool> returned = false;
  std::atomic<bool> finished = false;
  std::thread driver([&] {
    try {
      script();
    } catch (const ScriptStopped&) {
      Log("the script stopped at its test's first failure");
    }
    // A script that stopped half-way may have left the button down and a bar tracking it.
    ReleaseMouse();
    // Closing one window may let the handler that waited on it open another.
    const auto deadline = std::chrono::steady_clock::now() + kDefaultWait;
    // The rescue runs at least once, even after a script that succeeded, so it must cope with
    // windows that are already closed. It repeats after each 500 ms without a return, until the
    // deadline.
    do {
      gui.Run(rescue);
    } while (!WaitUntil([&] { return returned.load(); }, std::chrono::milliseconds(500)) &&
             std::chrono::steady_clock::now() < deadline);
    finished = true;
  });
  blocking_call();
  returned = true;
  // The rescue and the script's last checkpoints may still be on their way: keep serving them.
  WaitUntil([&] { return finished.load(); }, 2 * kDefaultWait);
  // join serves no messages, so a checkpoint still pending here would have to wait out its limit;
  // the wait above comes first for that reason.
  driver.join();
}

bool PressButton(GuiThread& gui, HWND button) {
  // Read before the post, so that the click can only raise the count above it.
  const int before = gui.RecordOf(button).clicks;
  if (!PostMessageW(button, BM_CLICK, 0, 0)) {
    Log("pressing " + Describe(button) + ": BM_CLICK could not be posted");
    return false;
  }
  // BN_CLICKED is sent while BM_CLICK is handled, before the checkpoint behind it runs.
  if (!gui.Run([] {})) return false;
  if (gui.RecordOf(button).clicks > before) return true;
  Log("pressing " + Describe(button) + ": the button reported no click");
  return false;
}

bool PressButton(HWND button, const std::function<bool()>& effect, std::chrono::milliseconds limit) {
  // Taken before the click, which may destroy the button and its text with it.
  const std::string described = Describe(button);
  if (!PostMessageW(button, BM_CLICK, 0, 0)) {
    Log("pressing " + described + ": BM_CLICK could not be posted");
    return false;
  }
  if (WaitUntil(effect, limit)) return true;
  Log("pressing " + described + ": no effect within " + std::to_string(limit.count()) + " ms");
  return false;
}

bool Scroll(GuiThread& gui, HWND bar, WORD request) {
  HWND parent = GetParent(bar);
  const LPARAM from = reinterpret_cast<LPARAM>(bar);
  PostMessageW(parent, WM_VSCROLL, MAKEWPARAM(request, 0), from);
  PostMessageW(parent, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), from);
  // An empty checkpoint serves purely as a barrier behind the two posted messages.
  return gui.Run([] {});
}

// Builds lparam as the keyboard messages define it: repeat count 1 in the low word, the scan code
// from bit 16, and for the key-up bits 30 (was down) and 31 (being released). Scan code 0x1C gives
// 0x001C0001 down and 0xC01C0001 up.
void PostKey(HWND window, WORD key_code, bool system_key) {
  const UINT scan = MapVirtualKeyW(key_code, MAPVK_VK_TO_VSC);
  const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
  const LPARAM up = down | (1 << 30) | (1u << 31);
  PostMessageW(window, system_key ? WM_SYSKEYDOWN : WM_KEYDOWN, key_code, down);
  PostMessageW(window, system_key ? WM_SYSKEYUP : WM_KEYUP, key_code, up);
}

namespace {
void SendMouse(DWORD flags, LONG x = 0, LONG y = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.dx = x;
  input.mi.dy = y;
  SendInput(1, &input, sizeof input);
}
}  // namespace

void MoveMouseTo(POINT screen) {
  // The display's own pointer moves too, so that a window mapped under its old place cannot pull the
  // cursor back there.
  SetCursorPos(screen.x, screen.y);
  // Absolute input runs from 0 to 65535 across the primary screen; aim at the pixel's centre.
  const LONG x = MulDiv(2 * screen.x + 1, 65536, 2 * GetSystemMetrics(SM_CXSCREEN));
  // With 1080 rows, y = 540 gives 1081 * 65536 / 2160, rounded to 32798. That maps back to row
  // 540.49, well inside the pixel, where its edge could round to a neighbour.
  const LONG y = MulDiv(2 * screen.y + 1, 65536, 2 * GetSystemMetrics(SM_CYSCREEN));
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y);
  // Injected input is handled asynchronously. The wait's result is dropped, so a caller that
  // depends on the position must read it again, as MoveMouseAndSettle does.
  WaitUntil([&] {
    POINT now;
    GetCursorPos(&now);
    return now.x == screen.x && now.y == screen.y;
  }, std::chrono::milliseconds(2000));
}

void PressMouse() { SendMouse(MOUSEEVENTF_LEFTDOWN); }
void ReleaseMouse() { SendMouse(MOUSEEVENTF_LEFTUP); }

bool MoveMouseAndSettle(GuiThread& gui, POINT screen) {
  // A window shown under the pointer's old place reports it to the GUI thread a little later, which can
  // put the cursor back there: move again until the cursor stays put after the thread has caught up.
  for (int attempt = 0; attempt < 10; ++attempt) {
    MoveMouseTo(screen);
    if (!gui.Run([] {})) return false;
    POINT now;
    GetCursorPos(&now);
    if (now.x == screen.x && now.y == screen.y) return true;
  }
  Log("the pointer would not stay at " + Describe(screen));
  return false;
}

// Retries only when no press was recorded: repeating a click that did arrive could act twice.
bool ClickAndWait(GuiThread& gui, HWND target, POINT screen, const std::function<bool()>& effect) {
  const std::string clicked = "the click at " + Describe(screen) + " on " + Describe(target);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    if (!MoveMouseAndSettle(gui, screen)) return false;
    // Read anew for each attempt, so a late press from the first click that is already counted
    // here cannot pass for the second.
    const GuiThread::Record before = gui.RecordOf(target);
    PressMouse();
    ReleaseMouse();
    // A message box that the press opens takes the release for itself.
    const auto pressed = [&] { return gui.RecordOf(target).presses > before.presses; };
    const auto taken = [&] {
      return pressed() && (gui.RecordOf(target).releases > before.releases ||
                           FindMessageBox(gui.thread_id(), nullptr) != nullptr);
    };
    if (WaitUntil(taken, kInputArrival)) {
      // The hook counts a message as it leaves the queue, before the window has handled it; the
      // checkpoint waits for the handling.
      if (!gui.Run([] {})) return false;
      if (!effect || WaitUntil(effect)) return true;
      Log(clicked + " arrived but showed no effect within " + std::to_string(kDefaultWait.count()) + " ms");
      return false;
    }
    if (pressed()) {
      Log(clicked + ": the press arrived, the release did not");
      return false;
    }
    Log(clicked + " did not arrive; under the pointer: " + Describe(WindowFromPoint(screen)) +
        (attempt == 1 ? "; clicking once more" : ""));
  }
  return false;
}

// On success the button stays down, for ReleaseMouseAndWait to lift; until then moves count as a
// drag.
bool PressMouseAndWait(GuiThread& gui, HWND target, POINT screen) {
  const std::string pressed = "the press at " + Describe(screen) + " on " + Describe(target);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    if (!MoveMouseAndSettle(gui, screen)) return false;
    const int before = gui.RecordOf(target).presses;
    PressMouse();
    if (WaitUntil([&] { return gui.RecordOf(target).presses > before; }, kInputArrival)) return gui.Run([] {});
    Log(pressed + " did not arrive; under the pointer: " + Describe(WindowFromPoint(screen)) +
        (attempt == 1 ? "; releasing and pressing once more" : ""));
    // Lifts the button so that the next attempt is a new press, and so that a failed call does not
    // leave it held.
    ReleaseMouse();
  }
  return false;
}

bool ReleaseMouseAndWait(GuiThread& gui, HWND target, const std::function<bool()>& effect) {
  const std::string released = "the release on " + Describe(target);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    const int before = gui.RecordOf(target).releases;
    ReleaseMouse();
    const auto taken = [&] {
      return gui.RecordOf(target).releases > before || FindMessageBox(gui.thread_id(), nullptr) != nullptr;
    };
    if (WaitUntil(taken, kInputArrival)) {
      if (!gui.Run([] {})) return false;
      if (!effect || WaitUntil(effect)) return true;
      Log(released + " arrived but showed no effect within " + std::to_string(kDefaultWait.count()) + " ms");
      return false;
    }
    Log(released + " did not arrive" + (attempt == 1 ? "; releasing once more" : ""));
  }
  return false;
}

// Uses no checkpoint or record: `effect` is the sole evidence that the move arrived, so it must
// not already hold before the call.
bool DragMouseAndWait(POINT screen, const std::function<bool()>& effect, const std::string& what) {
  MoveMouseTo(screen);
  if (WaitUntil(effect, kInputArrival)) return true;
  // A move to where the pointer already is shows nothing, so the second goes by way of the next pixel.
  Log(what + ": the move to " + Describe(screen) + " showed nothing; moving there once more");
  MoveMouseTo({screen.x + 1, screen.y});
  MoveMouseTo(screen);
  return WaitUntil(effect);
}

POINT CentreOf(HWND window, int dy) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 + dy};
}

// Works in rows from the bar's top. With height 200, arrow and thumb 17, range 0 to 100 and
// position 50, the thumb can travel 149 rows and starts at 17 + 75 = 92; the spots are then 8,
// 191, 54, 146 and 100 in the enum's order. At the lowest position no track lies above the thumb,
// and kAboveThumb falls on the thumb itself; at the highest, kBelowThumb falls on the bottom
// arrow.
POINT SpotOn(HWND bar, ScrollSpot spot) {
  RECT rect;
  GetWindowRect(bar, &rect);
  const int height = rect.bottom - rect.top;
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  const int thumb = GetSystemMetrics(SM_CYVTHUMB);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS;
  GetScrollInfo(bar, SB_CTL, &info);
  const int range = info.nMax - info.nMin;
  // An empty range puts the thumb at the top; MulDiv would return -1 for a zero divisor.
  const int thumb_top = arrow + (range ? MulDiv(height - 2 * arrow - thumb, info.nPos - info.nMin, range) : 0);
  int y = 0;
  switch (spot) {
    case ScrollSpot::kTopArrow: y = arrow / 2; break;
    case ScrollSpot::kBottomArrow: y = height - arrow / 2 - 1; break;
    case ScrollSpot::kAboveThumb: y = (arrow + thumb_top) / 2; break;
    case ScrollSpot::kBelowThumb: y = (thumb_top + thumb + height - arrow) / 2; break;
    case ScrollSpot::kThumb: y = thumb_top + thumb / 2; break;
  }
  return {(rect.left + rect.right) / 2, rect.top + y};
}

namespace {
struct BoxSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK CheckForBox(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<BoxSearch*>(data);
  wchar_t class_name[16] = {};
  GetClassNameW(window, class_name, 16);
  // #32770 is the system's class for dialogs, so a visible dialog other than a message box matches
  // too.
  if (std::wstring(class_name) == L"#32770" && (!search->owner || GetWindow(window, GW_OWNER) == search->owner) &&
      IsWindowVisible(window)) {
    search->found = window;
    // FALSE ends the enumeration, so the first match is kept.
    return FALSE;
  }
  return TRUE;
}
}  // namespace

HWND FindMessageBox(DWORD thread_id, HWND owner) {
  BoxSearch search{owner, nullptr};
  EnumThreadWindows(thread_id, CheckForBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForMessageBox(DWORD thread_id, HWND owner, std::chrono::milliseconds limit) {
  HWND box = nullptr;
  WaitUntil([&] { return (box = FindMessageBox(thread_id, owner)) != nullptr; }, limit);
  return box;
}

std::wstring WindowText(HWND window) {
  // One more than the length, for the terminator. The reported length may exceed the real one, so
  // the string is cut to what GetWindowTextW copied.
  std::vector<wchar_t> buffer(GetWindowTextLengthW(window) + 1);
  const int length = GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
  return {buffer.data(), static_cast<size_t>(length)};
}

std::wstring MessageBoxText(HWND box) {
  std::wstring text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t class_name[16] = {};
    GetClassNameW(child, class_name, 16);
    // Skips the box's icon, a static control without text. Class names ignore case, hence the
    // comparison.
    if (_wcsicmp(class_name, L"Static") == 0 && GetWindowTextLengthW(child) > 0) text += WindowText(child);
  }
  return text;
}

// Posted, so it returns before the box has closed; a caller that needs it gone must wait for that.
void AnswerMessageBox(HWND box, int button_id) { PostMessageW(GetDlgItem(box, button_id), BM_CLICK, 0, 0); }

}  // namespace test_support
