// Commands travel view, document, frame, application; maps chain to their bases; commands without a
// handler or disabled by their update handler are not carried out, and their menu items are greyed.
#include <gtest/gtest.h>

#include "case_name.h"
#include "probe_classes.h"
#include "probe_ids.h"

namespace {

using test_support::PrintTo;

// One command and the log entries it must leave; an empty list means that no handler ran.
struct RouteCase {
  const char* label;
  UINT command;
  std::vector<std::string> ran;
};

class CommandRouting : public testing::TestWithParam<RouteCase> {};

// Several probes handle the same command and each logs its own word, so comparing the whole log
// shows who took the command and that no later target ran too. SendMessage returns only after the
// handling, so no waiting is needed.
TEST_P(CommandRouting, TheFirstTargetOnTheRouteWithAHandlerTakesTheCommand) {
  ProbeProgram program;
  ASSERT_NE(program.m_pFrame, nullptr);
  program.m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(GetParam().command, 0), 0);
  EXPECT_EQ(ProbeLog(), GetParam().ran);
}

// The first command has a handler in all four targets, and each of the next three drops the
// nearest one, so the expected word moves one step along the route.
INSTANTIATE_TEST_SUITE_P(
    RouteOrder, CommandRouting,
    testing::Values(RouteCase{"HandledByTheView", ID_PROBE_VIEW_DOC_FRAME_APP, {"view"}},
                    RouteCase{"HandledByTheDocument", ID_PROBE_DOC_FRAME_APP, {"document"}},
                    RouteCase{"HandledByTheFrame", ID_PROBE_FRAME_APP, {"frame"}},
                    RouteCase{"HandledByTheApplication", ID_PROBE_APP, {"application"}},
                    RouteCase{"HandledByNobody", ID_PROBE_NOBODY, {}},
                    // the derived view's map comes before its base's, which it chains to
                    RouteCase{"DerivedViewBeforeItsBase", ID_PROBE_BOTH_VIEWS, {"derived view"}},
                    RouteCase{"BaseViewThroughTheChain", ID_PROBE_BASE_VIEW_ONLY, {"base view"}},
                    // disabled by an update handler, or by the view outside a splitter
                    RouteCase{"DisabledByItsUpdateHandler", ID_PROBE_DISABLED, {}},
                    RouteCase{"NextPaneOutsideASplitter", ID_NEXT_PANE, {}}),
    test_support::CaseName<RouteCase>);

TEST(CommandRouting, AnAcceleratorCommandTakesTheSameRoute) {
  ProbeProgram program;
  ASSERT_NE(program.m_pFrame, nullptr);
  // The 1 in the high word marks an accelerator; a menu command has 0 there.
  program.m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PROBE_DOC_FRAME_APP, 1), 0);
  EXPECT_EQ(ProbeLog(), std::vector<std::string>{"document"});
}

TEST(CommandRouting, ControlNotificationsOtherThanClicksAreNotCommands) {
  ProbeProgram program;
  ASSERT_NE(program.m_pFrame, nullptr);
  // EN_CHANGE in the high word is neither 0 nor 1, so the application must stay silent although it
  // handles this identifier.
  program.m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PROBE_APP, EN_CHANGE), 0);
  EXPECT_TRUE(ProbeLog().empty());
}

UINT ItemState(HMENU popup, UINT command) { return GetMenuState(popup, command, MF_BYCOMMAND); }

TEST(MenuItems, AreEnabledOnlyWhereTheRouteHasAnEnabledHandler) {
  ProbeProgram program;
  ASSERT_NE(program.m_pFrame, nullptr);
  HMENU popup = GetSubMenu(GetMenu(program.m_pFrame->m_hWnd), 0);
  ASSERT_NE(popup, nullptr);
  // Sent by hand because no menu is opened here; the items are updated while this message is
  // handled.
  program.m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, FALSE));
  // GetMenuState returns all bits set for a missing item, so a zero here also shows that the item
  // exists.
  EXPECT_EQ(ItemState(popup, ID_PROBE_VIEW_DOC_FRAME_APP) & MF_GRAYED, 0u);
  EXPECT_EQ(ItemState(popup, ID_PROBE_APP) & MF_GRAYED, 0u);
  EXPECT_NE(ItemState(popup, ID_PROBE_NOBODY) & MF_GRAYED, 0u);
  EXPECT_NE(ItemState(popup, ID_PROBE_DISABLED) & MF_GRAYED, 0u);
  EXPECT_NE(ItemState(popup, ID_NEXT_PANE) & MF_GRAYED, 0u);
  EXPECT_TRUE(ProbeLog().empty()) << "updating the items carries nothing out";
}

TEST(WindowLifetime, AFrameDestroyedInItsOwnHandlerIsDeletedAfterTheHandlerReturns) {
  ProbeProgram program;
  ASSERT_NE(program.m_pFrame, nullptr);
  // Both handles are copied now because the frame object is deleted while the message below is
  // handled.
  HWND frame = program.m_pFrame->m_hWnd;
  HWND view = program.m_pView->m_hWnd;
  program.m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PROBE_CLOSE_FRAME, 0), 0);
  // The order matters: the handler still reads its title after DestroyWindow, and only then may
  // the object go.
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"handler returns with its title", "frame deleted"}));
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(IsWindow(view));
  EXPECT_EQ(CWnd::FromHandlePermanent(frame), nullptr);
  // The document can still be read because the template owns it, not the frame.
  EXPECT_TRUE(program.m_pDocument->GetViews().empty()) << "the deleted view left its document";
}

}  // namespace
