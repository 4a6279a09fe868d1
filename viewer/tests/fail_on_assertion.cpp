// A failed framework check inside a test fails that test, with its module and line, and lets it go on
// instead of asking a person.
#include <gtest/gtest.h>

#include "framework.h"

namespace {

class FailOnAssertion : public testing::Environment {
 public:
  void SetUp() override {
    framework::SetAssertionHandler([](const char* file, int line) {
      ADD_FAILURE_AT(file, line) << "a framework check failed";
      return true;
    });
  }
  void TearDown() override { framework::SetAssertionHandler({}); }
};

const testing::Environment* const registered = testing::AddGlobalTestEnvironment(new FailOnAssertion);

}  // namespace
