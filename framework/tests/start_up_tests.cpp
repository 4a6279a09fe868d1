// A start-up that cannot make its document, frame or view says so and leaves nothing behind; without a
// main window the message loop ends at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "files.h"
#include "gui_driver.h"
#include "probe_classes.h"
#include "probe_ids.h"
#include "scope_guard.h"

namespace {

using namespace std::chrono_literals;

// Returning -1 from OnCreate makes the system destroy the half-made window, and
// CView::PostNcDestroy then deletes the object, which the destructor logs. As CView::OnCreate is
// not called, the view never joins the document.
class ProbeFailingView : public CView {
  DECLARE_DYNCREATE(ProbeFailingView)

 public:
  ~ProbeFailingView() override { ProbeLog().push_back("view deleted"); }

 protected:
  ProbeFailingView() = default;
  int OnCreate(LPCREATESTRUCT) { return -1; }
  void OnDraw(CDC*) override {}

  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(ProbeFailingView, CView)
BEGIN_MESSAGE_MAP(ProbeFailingView, CView)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(StartUp, AViewThatCannotBeMadeShowsFailedToCreateEmptyDocumentAndLeavesNothing) {
  CSingleDocTemplate failing(IDR_PROBE, RUNTIME_CLASS(ProbeDoc), RUNTIME_CLASS(ProbeFrame),
                             RUNTIME_CLASS(ProbeFailingView));
  ProbeLog().clear();
  // Taken here because the lambda runs on another thread, while the message box belongs to this
  // one.
  const DWORD thread = GetCurrentThreadId();
  std::wstring text;
  // The message box blocks OpenDocumentFile, so a second thread has to answer it. The text is read
  // only after the join, so the two threads never use it at once.
  std::thread user([&] {
    HWND box = test_support::WaitForMessageBox(thread, nullptr);
    if (!box) return;
    text = test_support::MessageBoxText(box);
    test_support::AnswerMessageBox(box, IDOK);
  });
  CDocument* document = failing.OpenDocumentFile(nullptr);
  user.join();
  EXPECT_EQ(document, nullptr);
  EXPECT_EQ(text, L"Failed to create empty document.");
  EXPECT_EQ(failing.GetDocument(), nullptr);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"view deleted", "frame deleted"}));
}

TEST(StartUp, TheMessageLoopEndsAtOnceWithoutAMainWindow) {
  const std::wstring profile = test_support::TemporaryFilesFolder() + L"framework_tests_run.INI";
  CWinApp& app = *AfxGetApp();
  const LPCTSTR previous = app.m_pszProfileName;
  app.m_pszProfileName = profile.c_str();
  const test_support::ScopeExit put_back([&] {
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, profile.c_str());
    DeleteFileW(profile.c_str());
    app.m_pszProfileName = previous;
  });
  ASSERT_EQ(app.GetMainWnd(), nullptr);

  // Should the loop wait for messages, a quit posted later ends it, and the test sees that it was needed.
  const DWORD thread = GetCurrentThreadId();
  std::atomic<bool> returned{false};
  std::atomic<bool> rescued{false};
  std::thread watchdog([&] {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!returned && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    if (!returned) {
      rescued = true;
      PostThreadMessageW(thread, WM_QUIT, 0, 0);
    }
  });
  app.Run();
  returned = true;
  watchdog.join();
  EXPECT_FALSE(rescued);
}

}  // namespace
