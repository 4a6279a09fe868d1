// The viewer's classes in their frame: caption, view record, window style and the messages and
// commands the view handles.
#include <gtest/gtest.h>

#include "case_name.h"
#include "helix_frame.h"
#include "window_dc.h"

namespace {

using test_support::PrintTo;

TEST(HelixFrame, ShowsUntitledHelixWithTheMenuAndTheViewInside) {
  HelixFrame helix;
  // Fatal here and in the tests below, since they go on to read through this pointer.
  ASSERT_NE(helix.m_pView, nullptr);
  EXPECT_EQ(helix.m_pFrame->GetWindowText(), L"Untitled - helix");
  EXPECT_TRUE(IsWindowVisible(helix.m_hFrame));
  EXPECT_NE(GetMenu(helix.m_hFrame), nullptr);
  EXPECT_EQ(GetParent(helix.m_pView->m_hWnd), helix.m_hFrame);
  // IsKindOf also accepts classes derived from the one named.
  EXPECT_TRUE(helix.m_pFrame->IsKindOf(RUNTIME_CLASS(CMainFrame)));
  EXPECT_TRUE(helix.m_pView->GetDocument()->IsKindOf(RUNTIME_CLASS(CHelixDoc)));
}

TEST(HelixView, StartsWithTriangleStripsAndNoTwist) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  // Model 0 is the triangle strip, the same value the TriangleStrip case below expects from its
  // command.
  EXPECT_EQ(helix.m_pView->m_nModel, 0);
  EXPECT_EQ(helix.m_pView->m_fRotation, 0.0f);
}

TEST(HelixView, ClipsSiblingsAndChildren) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  const auto style = static_cast<DWORD>(GetWindowLongW(helix.m_pView->m_hWnd, GWL_STYLE));
  // Compares against both bits, because a test for nonzero would pass with only one of them set.
  EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), static_cast<DWORD>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
}

TEST(HelixView, KeepsTheClientSizeOfTheLastResize) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  // WM_SIZE is handled before SetWindowPos returns, so the view's fields can be read without
  // running a message loop. 500 x 400 is the frame's outer size; the expected values therefore
  // come from the view's own client rectangle.
  SetWindowPos(helix.m_hFrame, nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE);
  RECT client;
  GetClientRect(helix.m_pView->m_hWnd, &client);
  EXPECT_EQ(helix.m_pView->m_cxClient, client.right);
  EXPECT_EQ(helix.m_pView->m_cyClient, client.bottom);
}

TEST(HelixView, ErasesNoBackground) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  const WindowDc dc(helix.m_pView->m_hWnd);
  // A nonzero answer tells Windows that the background needs no further erasing. The message
  // carries the device context in wParam.
  EXPECT_NE(SendMessageW(helix.m_pView->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0), 0);
}

// One command and the value it sets. For a rotation command the model field is not an expected
// result, and for a model command the rotation field is not one either.
struct CommandCase {
  const char* label;
  UINT command;
  int model;
  float rotation;
};

class HelixCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(HelixCommand, ReachesTheViewFromTheFrameAndSetsItsValue) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  // Start from the other end of each setting, so that every command changes something.
  helix.Command(GetParam().model == 2 ? ID_MODEL_TRIANGLE_STRIP : ID_MODEL_POINTS);
  // Rotations start from -30, except that the -30 case starts from 90.
  helix.Command(GetParam().rotation == -30.0f ? ID_ROTATION_90 : ID_ROTATION_MINUS30);
  // Read after the two preparing commands, to prove that a command leaves the other setting alone.
  // Rotation45 starts with model 2 and rotation -30, and must end with model 2 and rotation 45.
  const int model_before = helix.m_pView->m_nModel;
  const float rotation_before = helix.m_pView->m_fRotation;
  helix.Command(GetParam().command);
  // Relies on the numbering: the model commands go up to ID_MODEL_POINTS and the rotations come
  // after it. A new model command numbered higher would be checked as a rotation.
  const bool is_model = GetParam().command <= ID_MODEL_POINTS;
  EXPECT_EQ(helix.m_pView->m_nModel, is_model ? GetParam().model : model_before);
  EXPECT_EQ(helix.m_pView->m_fRotation, is_model ? rotation_before : GetParam().rotation);
}

INSTANTIATE_TEST_SUITE_P(ModelAndRotation, HelixCommand,
                         testing::Values(CommandCase{"TriangleStrip", ID_MODEL_TRIANGLE_STRIP, 0, 0.0f},
                                         CommandCase{"LineStrip", ID_MODEL_LINE_STRIP, 1, 0.0f},
                                         CommandCase{"Points", ID_MODEL_POINTS, 2, 0.0f},
                                         CommandCase{"Rotation90", ID_ROTATION_90, 0, 90.0f},
                                         CommandCase{"Rotation45", ID_ROTATION_45, 0, 45.0f},
                                         CommandCase{"Rotation15", ID_ROTATION_15, 0, 15.0f},
                                         CommandCase{"Rotation0", ID_ROTATION_0, 0, 0.0f},
                                         CommandCase{"RotationMinus5", ID_ROTATION_MINUS5, 0, -5.0f},
                                         CommandCase{"RotationMinus15", ID_ROTATION_MINUS15, 0, -15.0f},
                                         CommandCase{"RotationMinus30", ID_ROTATION_MINUS30, 0, -30.0f}),
                         test_support::CaseName<CommandCase>);

TEST(HelixView, TheUnusedNumbersBetweenTheRotationsAreNotCommands) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  // 32778 and 32780 do have strings in the string table, so a string alone does not make a number
  // a command.
  for (UINT id : {32778u, 32779u, 32780u}) EXPECT_FALSE(helix.m_pFrame->HasCommandHandler(id)) << id;
}

}  // namespace
