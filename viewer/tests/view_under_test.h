// The real frame and view made in the test's process, helpers to size and paint the view, and the
// calls one paint sends through the recorder.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "gl_capture.h"
#include "gl_recorder.h"
#include "helix_frame.h"
#include "wait.h"

namespace view_test {

inline HWND View(const HelixFrame& helix) { return helix.m_pView->m_hWnd; }

inline SIZE ClientSize(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return {client.right, client.bottom};
}

// Waits, bounded, until the view has no part left to repaint.
inline bool WaitForPaints(const HelixFrame& helix) {
  return test_support::WaitUntil([&] { return !GetUpdateRect(View(helix), nullptr, FALSE); });
}

inline void Paint(const HelixFrame& helix);

// Resizes the frame so that the view's client area is `width` x `height`, lets the framework's repaint
// run, and paints once more: Wine 8 brings a GL child window's drawable up to its new size only at the
// glFlush that ends a paint, so the first picture after a resize goes to the old drawable and is lost.
inline bool SizeView(const HelixFrame& helix, int width, int height) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const SIZE view = ClientSize(View(helix));
    if (view.cx == width && view.cy == height) {
      if (!WaitForPaints(helix)) return false;
      Paint(helix);
      return true;
    }
    RECT frame;
    GetWindowRect(helix.m_hFrame, &frame);
    SetWindowPos(helix.m_hFrame, nullptr, 0, 0, frame.right - frame.left + width - view.cx,
                 frame.bottom - frame.top + height - view.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!WaitForPaints(helix)) return false;
  }
  const SIZE view = ClientSize(View(helix));
  return view.cx == width && view.cy == height;
}

// A paint as the commands send it: synchronous, complete on return.
inline void Paint(const HelixFrame& helix) { SendMessageW(View(helix), WM_PAINT, 0, 0); }

// The calls of one synchronous paint.
inline std::vector<gl_recorder::Call> RecordPaint(const HelixFrame& helix) {
  gl_recorder::Clear();
  Paint(helix);
  std::vector<gl_recorder::Call> calls = gl_recorder::Calls();
  gl_recorder::Clear();
  return calls;
}

// The calls of a command sent to the frame as its menu item sends it.
inline std::vector<gl_recorder::Call> RecordCommand(const HelixFrame& helix, UINT command) {
  gl_recorder::Clear();
  helix.Command(command);
  std::vector<gl_recorder::Call> calls = gl_recorder::Calls();
  gl_recorder::Clear();
  return calls;
}

inline size_t Find(const std::vector<gl_recorder::Call>& calls, const std::string& name, size_t from = 0) {
  for (size_t i = from; i < calls.size(); ++i) {
    if (calls[i].name == name) return i;
  }
  return calls.size();
}

inline size_t Count(const std::vector<gl_recorder::Call>& calls, const std::string& name) {
  return static_cast<size_t>(
      std::count_if(calls.begin(), calls.end(), [&](const gl_recorder::Call& call) { return call.name == name; }));
}

// The front buffer of the view's whole client area.
inline gl_capture::Picture ReadView(const HelixFrame& helix) {
  const SIZE size = ClientSize(View(helix));
  return gl_capture::ReadFrontBuffer(size.cx, size.cy);
}

}  // namespace view_test
