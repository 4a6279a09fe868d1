// What the recording ringer.dll wrote: whether it was loaded and each DialPhone call's arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace demo_test {

struct DialPhoneCall {
  int counter = 0;
  // The bytes the pointer showed, or nothing for a null pointer.
  std::optional<std::string> name;
  std::optional<std::string> number;
  bool operator==(const DialPhoneCall&) const = default;
};

struct RingerRecord {
  int loads = 0;
  std::vector<DialPhoneCall> calls;
  // False when the file holds something the recording library does not write.
  bool well_formed = true;
};

// An absent file reads as no loads and no calls.
RingerRecord ReadRingerRecord(const std::wstring& path);

std::string Printable(const std::optional<std::string>& bytes);

}  // namespace demo_test
