#include "import_hook.h"

#include <cstring>
#include <string>
#include <vector>

#include "pe_file.h"

namespace test_support {
namespace {

std::wstring ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length < path.size() ? length : 0);
  return path;
}

// The slot in the loaded program, whose import address table lies at the relative addresses the file gives.
void** SlotOf(const char* library, const char* function) {
  for (const PeImport& entry : PeFile(ProgramPath()).Imports()) {
    if (_stricmp(entry.library.c_str(), library) != 0 || entry.function != function) continue;
    return reinterpret_cast<void**>(reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr)) + entry.slot);
  }
  return nullptr;
}

bool Write(void** slot, void* value) {
  DWORD protection = 0;
  if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) return false;
  *slot = value;
  VirtualProtect(slot, sizeof *slot, protection, &protection);
  return true;
}

}  // namespace

ImportHook::ImportHook(const char* library, const char* function, void* stand_in) {
  void** slot = SlotOf(library, function);
  if (!slot) return;
  void* original = *slot;
  if (!Write(slot, stand_in)) return;
  slot_ = slot;
  original_ = original;
}

ImportHook::~ImportHook() {
  if (slot_) Write(slot_, original_);
}

}  // namespace test_support
