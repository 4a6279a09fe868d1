/*
 * Splits the time of one command or paint into steps by pointing the program's imports of a few
 * message, paint and OpenGL calls at wrappers that note the clock on the way in and out.
 * WrapImports comes first, since it gives the wrappers their targets and the two window handles.
 * Then detail::Start opens a recording, the wrappers append to a shared list of notes, and
 * detail::Finish turns the gaps between neighbouring notes into one line of labelled steps and
 * phase sums. The list has no lock, so the noted calls must come from one thread.
 */
#include "step_marks.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace bench::steps {
namespace {

// Holds only the pointer to the name, so a call must be named by a string that outlives the note,
// as the literals here do.
struct Note {
  const char* call;
  bool returning;
  LARGE_INTEGER at;
};

bool g_noting = false;
std::vector<Note> g_notes;
HWND g_frame = nullptr;
HWND g_view = nullptr;

void Take(const char* call, bool returning) {
  if (!g_noting) return;
  Note note{call, returning, {}};
  // The clock is read before the note is stored, so the cost of storing it falls into the step
  // that follows.
  QueryPerformanceCounter(&note.at);
  g_notes.push_back(note);
}

// Notes a wrapped call on the way in and its return when the wrapper's scope ends, so that the two notes
// around a platform call always name the same call. A null call notes nothing.
class Mark {
 public:
  explicit Mark(const char* call) : call_(call) {
    if (call_) Take(call_, false);
  }
  ~Mark() {
    if (call_) Take(call_, true);
  }
  Mark(const Mark&) = delete;
  Mark& operator=(const Mark&) = delete;

 private:
  const char* call_;
};

// The platform's functions, as the import table held them before it was pointed at the wrappers.
decltype(&SendMessageW) g_send_message;
decltype(&IsWindow) g_is_window;
decltype(&BeginPaint) g_begin_paint;
decltype(&EndPaint) g_end_paint;
decltype(&glClear) g_clear;
decltype(&glFlush) g_flush;

// Sends nest: when the frame's handler sends the view its paint, the view's two notes lie between
// the frame's two. Messages to other windows pass through without a note.
LRESULT WINAPI NotedSendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const char* call = window == g_frame ? "SendMessageW(frame)" : window == g_view ? "SendMessageW(view)" : nullptr;
  const Mark mark(call);
  return g_send_message(window, message, wparam, lparam);
}

BOOL WINAPI NotedIsWindow(HWND window) {
  const Mark mark("IsWindow");
  return g_is_window(window);
}

HDC WINAPI NotedBeginPaint(HWND window, PAINTSTRUCT* paint) {
  const Mark mark("BeginPaint");
  return g_begin_paint(window, paint);
}

BOOL WINAPI NotedEndPaint(HWND window, const PAINTSTRUCT* paint) {
  const Mark mark("EndPaint");
  return g_end_paint(window, paint);
}

void WINAPI NotedClear(GLbitfield mask) {
  const Mark mark("glClear");
  g_clear(mask);
}

void WINAPI NotedFlush() {
  const Mark mark("glFlush");
  g_flush();
}

// Points this program's import of `dll`!`name` at `wrapper`; returns the function it held, or null.
void* WrapImport(const char* dll, const char* name, void* wrapper) {
  // A null name yields the executable itself, so calls that DLLs make through their own import
  // tables are not redirected.
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name; ++library) {
    if (_stricmp(reinterpret_cast<const char*>(base + library->Name), dll) != 0) continue;
    // The two arrays run in parallel. The loader has overwritten the slots with addresses, so the
    // names have to be read from the original table.
    auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), name) != 0) continue;
      DWORD protection;
      // The page that holds the table may be read-only, where a plain write would fault; the old
      // protection is put back after the write.
      if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection)) {
        return nullptr;
      }
      void* held = reinterpret_cast<void*>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(wrapper);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
      return held;
    }
  }
  return nullptr;
}

// When the import is not found, `held` becomes null, but no slot has changed either, so the
// program's calls do not reach the wrapper.
template <typename Function>
bool Wrap(const char* dll, const char* name, Function wrapper, Function& held) {
  held = reinterpret_cast<Function>(WrapImport(dll, name, reinterpret_cast<void*>(wrapper)));
  return held != nullptr;
}

double Microseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1e6 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A call followed by its own return gets the bare name, "BeginPaint"; other gaps name both ends,
// as in "return:BeginPaint..call:glClear".
std::string Label(const Note& from, const Note& to) {
  if (!from.returning && to.returning && !std::strcmp(from.call, to.call)) return from.call;
  return std::string(from.returning ? "return:" : "call:") + from.call + ".." + (to.returning ? "return:" : "call:") +
         to.call;
}

// The phase that the step ending at a note belongs to; the notes that open a phase move it on. Without a
// call from the handler (the baseline's, or a build without assertions) the route runs until the paint is
// sent.
class Phases {
 public:
  explicit Phases(bool has_handler_call) : has_handler_call_(has_handler_call) {}
  const char* Current() const { return kNames[index_]; }
  // The index only moves forward, so a later note cannot reopen a phase. With a handler call
  // recorded, a paint sent before it leaves the phase at "route"; without one, the paint moves it
  // from 0 straight to 2.
  void Pass(const Note& note) {
    const bool handler_starts = !note.returning && !std::strcmp(note.call, "IsWindow");
    const bool paint_sent = !note.returning && !std::strcmp(note.call, "SendMessageW(view)");
    const bool draw_starts = !note.returning && !std::strcmp(note.call, "glClear");
    const bool draw_ends = note.returning && !std::strcmp(note.call, "glFlush");
    if (index_ == 0 && handler_starts) {
      index_ = 1;
    } else if (index_ < 2 && paint_sent && (index_ == 1 || !has_handler_call_)) {
      index_ = 2;
    } else if (index_ == 2 && draw_starts) {
      index_ = 3;
    } else if (index_ == 3 && draw_ends) {
      index_ = 4;
    }
  }

 private:
  static constexpr const char* kNames[] = {"route", "handler", "paint", "draw", "after"};
  bool has_handler_call_;
  int index_ = 0;
};

}  // namespace

// Call this once: a second call would find the wrappers in the table and store them as the
// platform's functions, and each would then call itself.
bool WrapImports(HWND frame, HWND view) {
  g_frame = frame;
  g_view = view;
  bool wrapped = Wrap("user32.dll", "SendMessageW", &NotedSendMessage, g_send_message);
  // Wrap stands left of && so that it runs even after an earlier import was not found.
  wrapped = Wrap("user32.dll", "BeginPaint", &NotedBeginPaint, g_begin_paint) && wrapped;
  wrapped = Wrap("user32.dll", "EndPaint", &NotedEndPaint, g_end_paint) && wrapped;
  wrapped = Wrap("opengl32.dll", "glClear", &NotedClear, g_clear) && wrapped;
  wrapped = Wrap("opengl32.dll", "glFlush", &NotedFlush, g_flush) && wrapped;
  // Not every program makes this call: the handler's check of its window shows as a step of its own where
  // it is made.
  Wrap("user32.dll", "IsWindow", &NotedIsWindow, g_is_window);
  return wrapped;
}

// Takes the median of 1001 pairs of back-to-back notes, the value at index 500, so that a few slow
// rounds, such as the first while the list allocates, do not shift it.
std::string NoteCostField() {
  std::vector<double> costs;
  for (int i = 0; i < 1001; ++i) {
    detail::Start();
    Take("clock", false);
    Take("clock", true);
    g_noting = false;
    costs.push_back(Microseconds(g_notes[0].at, g_notes[1].at));
  }
  std::nth_element(costs.begin(), costs.begin() + costs.size() / 2, costs.end());
  char field[32];
  std::snprintf(field, sizeof field, "note=%.2f", costs[costs.size() / 2]);
  return field;
}

namespace detail {

void Start() {
  g_notes.clear();
  g_noting = true;
}

// Gives an empty string without notes, and just "total=0.00" for a single one, as there is no gap
// to report.
std::string Finish() {
  g_noting = false;
  if (g_notes.empty()) return {};
  const bool has_handler_call = std::any_of(g_notes.begin(), g_notes.end(), [](const Note& note) {
    return !std::strcmp(note.call, "IsWindow");
  });
  Phases phases(has_handler_call);
  // The first note ends no step but can open a phase: a paint sent straight to the view starts in
  // "paint", without a "route".
  phases.Pass(g_notes.front());
  std::string line;
  std::vector<std::pair<std::string, double>> sums;
  char number[32];
  for (size_t i = 1; i < g_notes.size(); ++i) {
    const double microseconds = Microseconds(g_notes[i - 1].at, g_notes[i].at);
    // Read before the note is passed on, so the step that ends at glClear's call still counts as
    // "paint" and the next one as "draw".
    const std::string phase = phases.Current();
    std::snprintf(number, sizeof number, "%.2f", microseconds);
    line += phase + "/" + Label(g_notes[i - 1], g_notes[i]) + "=" + number + " ";
    // Comparing with the last sum is enough, because phases never return and each forms one
    // unbroken run.
    if (sums.empty() || sums.back().first != phase) sums.emplace_back(phase, 0.0);
    sums.back().second += microseconds;
    phases.Pass(g_notes[i]);
  }
  for (const auto& [phase, microseconds] : sums) {
    std::snprintf(number, sizeof number, "%.2f", microseconds);
    line += phase + "=" + number + " ";
  }
  std::snprintf(number, sizeof number, "%.2f", Microseconds(g_notes.front().at, g_notes.back().at));
  return line + "total=" + number;
}

}  // namespace detail
}  // namespace bench::steps
