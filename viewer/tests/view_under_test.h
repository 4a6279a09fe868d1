// The real frame and view made in the test's process, helpers to size and paint the view, and the
// calls one paint sends through the recorder.
#pragma once

#include <gtest/gtest.h>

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

inline void Paint(const HelixFrame& helix);

// Resizes the frame so that the view's client area is `width` x `height`, waits, bounded, until the
// view has that size and nothing left to repaint, and paints once more: Wine 8 brings a GL child window's
// drawable up to its new size only at the glFlush that ends a paint, so the first picture after a resize
// goes to the old drawable and is lost. While the wait lasts, a size that has not taken, or that was set
// back (by a late notice from the X server, say), is asked for again. A failure says what the view and
// the frame held instead.
inline testing::AssertionResult SizeView(const HelixFrame& helix, int width, int height) {
  const HWND view = View(helix);
  const auto has_size = [&] {
    const SIZE now = ClientSize(view);
    return now.cx == width && now.cy == height;
  };
  int requests = 0;
  const bool taken = test_support::WaitUntil([&] {
    if (has_size()) return !GetUpdateRect(view, nullptr, FALSE);
    const SIZE now = ClientSize(view);
    RECT frame;
    GetWindowRect(helix.m_hFrame, &frame);
    SetWindowPos(helix.m_hFrame, nullptr, 0, 0, frame.right - frame.left + width - now.cx,
                 frame.bottom - frame.top + height - now.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    ++requests;
    return false;
  });
  if (taken) {
    Paint(helix);
    return testing::AssertionSuccess();
  }
  const SIZE now = ClientSize(view);
  RECT frame;
  GetWindowRect(helix.m_hFrame, &frame);
  testing::AssertionResult failure = testing::AssertionFailure();
  if (now.cx == width && now.cy == height) {
    failure << "the view is " << width << " x " << height << " but still has a part to repaint";
  } else {
    failure << "the view is " << now.cx << " x " << now.cy << " instead of " << width << " x " << height;
  }
  return failure << " after " << requests << " resizes of the frame, which lies at (" << frame.left << ", "
                 << frame.top << ")-(" << frame.right << ", " << frame.bottom << ") on a screen of "
                 << GetSystemMetrics(SM_CXSCREEN) << " x " << GetSystemMetrics(SM_CYSCREEN);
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
