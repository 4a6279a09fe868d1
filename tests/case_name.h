// Cases of a parameterised test that carry a `label` (or a `name`) go by it: in the test's name
// (CaseName) and in its failure reports (PrintTo), which would otherwise show the case's raw bytes.
//
//   using test_support::PrintTo;  // beside the case type, so that GoogleTest's printer finds it
//   INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest, testing::Values(...), test_support::CaseName<ShapeCase>);
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace test_support {

template <typename Case>
concept LabelledCase = requires(const Case& c) {
  { c.label } -> std::convertible_to<std::string>;
} || requires(const Case& c) {
  { c.name } -> std::convertible_to<std::string>;
};

template <LabelledCase Case>
std::string LabelOf(const Case& c) {
  if constexpr (requires { c.label; }) {
    return c.label;
  } else {
    return c.name;
  }
}

template <LabelledCase Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return LabelOf(info.param);
}

template <LabelledCase Case>
void PrintTo(const Case& c, std::ostream* out) {
  *out << LabelOf(c);
}

}  // namespace test_support
