// ProgramName: one of the names the application is known by (its title, its executable, its profile
// file). It reads as the LPCTSTR it stands for, null until set; the framework gives it a text of its own,
// and a program may instead point it at a string that the program keeps alive.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace framework {

class ProgramName {
 public:
  ProgramName() = default;
  ProgramName(const ProgramName&) = delete;
  ProgramName& operator=(const ProgramName&) = delete;

  operator LPCTSTR() const { return text_; }

  // Points the name at the program's own string, which must outlive its use; the framework's own text
  // is kept, so pointing back at it later is safe.
  ProgramName& operator=(LPCTSTR lent) {
    text_ = lent;
    return *this;
  }

  // Gives the name a text that the name itself keeps.
  void Keep(std::wstring text) {
    kept_ = std::move(text);
    text_ = kept_.c_str();
  }

 private:
  std::wstring kept_;
  LPCTSTR text_ = nullptr;
};

}  // namespace framework
