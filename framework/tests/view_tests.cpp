// Views paint through OnPrepareDC and OnDraw inside BeginPaint and EndPaint, repaint fully on a change of
// size, and fill their frame; the frame's caption joins the document's title and its own.
#include <gtest/gtest.h>

#include "probe_classes.h"
#include "probe_ids.h"
#include "wait.h"

namespace {

TEST(ViewPaint, RunsOnPrepareDCThenOnDrawAndValidatesTheWindow) {
  ProbeProgram program;
  ASSERT_NE(program.m_pView, nullptr);
  HWND view = program.m_pView->m_hWnd;
  // Paints what is still pending from the start-up, so that the log below holds one paint only.
  UpdateWindow(view);
  ProbeLog().clear();
  InvalidateRect(view, nullptr, FALSE);
  // UpdateWindow sends WM_PAINT straight to the window procedure, so the test needs no message
  // loop.
  UpdateWindow(view);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"prepare", "draw"}));
  EXPECT_NE(program.m_pView->m_hLastDrawDC, nullptr);
  EXPECT_FALSE(GetUpdateRect(view, nullptr, FALSE)) << "EndPaint validated the window";
}

// A sent WM_PAINT reaches OnPaint whether or not any part of the window is invalid, so the count
// grows by exactly one.
TEST(ViewPaint, ASentPaintDrawsBeforeSendMessageReturns) {
  ProbeProgram program;
  ASSERT_NE(program.m_pView, nullptr);
  const int before = program.m_pView->m_nDraws;
  program.m_pView->SendMessage(WM_PAINT, 0, 0);
  EXPECT_EQ(program.m_pView->m_nDraws, before + 1);
}

TEST(ViewWindow, ItsClassRepaintsFullyOnAChangeOfWidthOrHeight) {
  ProbeProgram program;
  ASSERT_NE(program.m_pView, nullptr);
  const auto style = static_cast<UINT>(GetClassLongW(program.m_pView->m_hWnd, GCL_STYLE));
  // The mask leaves other style bits, such as CS_DBLCLKS, out of the comparison.
  EXPECT_EQ(style & (CS_HREDRAW | CS_VREDRAW), static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
}

TEST(ViewWindow, FillsTheFrameClientAreaAfterEveryResize) {
  ProbeProgram program;
  ASSERT_NE(program.m_pView, nullptr);
  // The second size is narrower but taller than the first, so the view has to shrink one way and
  // grow the other.
  for (SIZE size : {SIZE{640, 480}, SIZE{300, 500}}) {
    SetWindowPos(program.m_hFrame, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
    RECT client;
    RECT view;
    GetClientRect(program.m_hFrame, &client);
    // A client rectangle starts at 0, 0, so equal right and bottom edges mean equal width and
    // height.
    GetClientRect(program.m_pView->m_hWnd, &view);
    EXPECT_EQ(view.right, client.right);
    EXPECT_EQ(view.bottom, client.bottom);
  }
}

TEST(FrameCaption, JoinsTheDocumentTitleAndTheFrameTitle) {
  ProbeProgram program;
  ASSERT_NE(program.m_pFrame, nullptr);
  EXPECT_EQ(program.m_pFrame->GetWindowText(), L"Untitled - probe");
  program.m_pDocument->SetTitle(L"other.txt");
  EXPECT_EQ(program.m_pFrame->GetWindowText(), L"other.txt - probe");
}

// The changed title shows that the document really was renewed: the caption returns to Untitled
// while document, view and frame remain the same objects.
TEST(FrameLifetime, ANewDocumentReusesTheFrameAndTheView) {
  ProbeProgram program;
  ASSERT_NE(program.m_pFrame, nullptr);
  program.m_pDocument->SetTitle(L"other.txt");
  EXPECT_EQ(program.m_template.OpenDocumentFile(nullptr), program.m_pDocument);
  EXPECT_EQ(program.m_pDocument->GetViews().front(), program.m_pView);
  EXPECT_EQ(program.m_pView->GetParentFrame(), program.m_pFrame);
  EXPECT_EQ(program.m_pFrame->GetWindowText(), L"Untitled - probe");
}

// The frame must not keep a pointer to a view that is gone: commands and the document it names go
// through its active view.
TEST(FrameLifetime, AViewDestroyedWhileItsFrameLivesLeavesTheFrameWithNoActiveView) {
  ProbeProgram program;
  ASSERT_NE(program.m_pView, nullptr);
  ASSERT_EQ(program.m_pFrame->GetActiveView(), program.m_pView);
  ASSERT_TRUE(DestroyWindow(program.m_pView->m_hWnd));
  EXPECT_TRUE(IsWindow(program.m_hFrame));
  EXPECT_EQ(program.m_pFrame->GetActiveView(), nullptr);
  EXPECT_TRUE(program.m_pDocument->GetViews().empty());
}

}  // namespace
