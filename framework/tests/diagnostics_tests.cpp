// Failed checks report their module and line; the user (or a test's handler) stops or continues.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "framework.h"
#include "wait.h"

namespace {

struct Report {
  std::string file;
  int line = 0;
  int count = 0;
};

// Installs a handler that records every failed check and lets the program continue.
class RecordedChecks : public testing::Test {
 protected:
  // The handler captures this fixture, so TearDown must put the previous one back before the
  // fixture is destroyed. Returning true lets the code after a failed check run on.
  void SetUp() override {
    previous_ = framework::SetAssertionHandler([this](const char* file, int line) {
      report_ = {file, line, report_.count + 1};
      return true;
    });
  }
  void TearDown() override { framework::SetAssertionHandler(previous_); }

  Report report_;
  framework::AssertionHandler previous_;
};

// Fails its own check when m_nValue is negative, so a test can make an object valid or broken at
// will.
class Checked : public CObject {
 public:
  void AssertValid() const override {
    CObject::AssertValid();
    ASSERT(m_nValue >= 0);
  }
  int m_nValue = 0;
};

TEST_F(RecordedChecks, AFailedAssertReportsItsFileAndLine) {
  // The number is that of the next line, so the ASSERT must stay directly below.
  const int line = __LINE__ + 1;
  ASSERT(1 + 1 == 3);
  EXPECT_EQ(report_.count, 1);
  EXPECT_EQ(report_.line, line);
  EXPECT_NE(report_.file.find("diagnostics_tests.cpp"), std::string::npos) << report_.file;
}

TEST_F(RecordedChecks, AHoldingCheckReportsNothing) {
  ASSERT(1 + 1 == 2);
  Checked valid;
  ASSERT_VALID(&valid);
  EXPECT_EQ(report_.count, 0);
}

// The first check is 1 == 1 and holds; the second is 2 == 0 and fails, which gives the one report.
// A second evaluation would push calls past these numbers.
TEST_F(RecordedChecks, VerifyEvaluatesItsExpressionOnce) {
  int calls = 0;
  VERIFY(++calls == 1);
  EXPECT_EQ(calls, 1);
  VERIFY(++calls == 0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(report_.count, 1);
}

TEST_F(RecordedChecks, AssertValidChecksTheObjectAndItsPresence) {
  Checked broken;
  broken.m_nValue = -1;
  ASSERT_VALID(&broken);
  EXPECT_EQ(report_.count, 1);
  const Checked* missing = nullptr;
  // A null pointer is a failed check of its own and takes the count from 1 to 2.
  ASSERT_VALID(missing);
  EXPECT_EQ(report_.count, 2);
}

TEST_F(RecordedChecks, SendMessageAssertsThatTheWindowExists) {
  // No window is created for this object, so the check inside SendMessage fails, and the report
  // names the framework's source file.
  CWnd nowhere;
  nowhere.SendMessage(WM_NULL);
  EXPECT_EQ(report_.count, 1);
  EXPECT_NE(report_.file.find("wnd.cpp"), std::string::npos) << report_.file;
}

// The block runs in a separate process, so neither the replaced handler nor the exit reaches the
// other tests.
TEST(FailedCheck, StopsTheProgramWhenTheHandlerSaysSo) {
  EXPECT_EXIT(
      {
        framework::SetAssertionHandler([](const char*, int) { return false; });
        ASSERT(false);
      },
      testing::ExitedWithCode(3), "");
}

// The box that asks the user; read and answered through its real window, as a person would.
HWND FindAssertionBox() { return FindWindowW(L"#32770", L"Assertion Failed"); }

TEST(FailedCheck, WithoutAHandlerAsksTheUserWithModuleAndLineAndContinuesOnYes) {
  std::atomic<bool> answered{false};
  std::wstring text;
  // The box blocks the thread whose check failed, so a second thread has to find and answer it.
  std::thread user([&] {
    HWND box = nullptr;
    test_support::WaitUntil([&] { return (box = FindAssertionBox()) != nullptr && IsWindowVisible(box); });
    if (box) {
      wchar_t buffer[1024] = L"";
      GetDlgItemTextW(box, 0xFFFF, buffer, 1024);
      text = buffer;
      PostMessageW(box, WM_COMMAND, IDYES, 0);
      answered = true;
    }
  });
  const int line = __LINE__ + 1;
  ASSERT(false);
  // After the join the other thread no longer writes text, so it can be read without a lock.
  user.join();
  ASSERT_TRUE(answered);
  EXPECT_NE(text.find(L"diagnostics_tests.cpp"), std::wstring::npos);
  EXPECT_NE(text.find(L"Line: " + std::to_wstring(line)), std::wstring::npos);
  EXPECT_NE(text.find(L"framework_tests.exe"), std::wstring::npos) << "the program is named";
}

}  // namespace
