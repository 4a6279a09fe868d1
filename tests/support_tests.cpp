// The harness itself: waits are bounded, child processes never outlive their owner, checkpoints keep order.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "child_process.h"
#include "files.h"
#include "gui_driver.h"
#include "icon_group.h"
#include "pe_file.h"
#include "unique_handle.h"
#include "unique_window.h"
#include "version_block.h"
#include "wait.h"

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::PeFile;
using test_support::WaitUntil;

namespace {
// Registers a window class of the test's own that `procedure` serves; false when the system refuses it.
bool RegisterProbeClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = name;
  return RegisterClassW(&window_class) != 0;
}

// A message-only window of a probe class of its own, or none when it could not be made.
UniqueWindow MessageOnlyProbe(const wchar_t* name, WNDPROC procedure) {
  // A class name can be registered only once at a time in a module, so each test passes a name of
  // its own.
  if (!RegisterProbeClass(name, procedure)) return UniqueWindow();
  return UniqueWindow(
      CreateWindowW(name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr));
}

// Kept apart from the plain WM_APP that the probe windows receive.
constexpr UINT kStopServing = WM_APP + 100;

// Stands in for a modal loop: serves the thread's queue until StopServing says stop.
void ServeUntilStopped() {
  // The stop message is posted to the thread and has no window, so DispatchMessageW could not
  // deliver it; the loop must recognise it before dispatching. WM_QUIT ends the loop too, because
  // GetMessageW then returns 0.
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) && message.message != kStopServing) DispatchMessageW(&message);
}

// Ends ServeUntilStopped on the calling thread.
void StopServing() { PostThreadMessageW(GetCurrentThreadId(), kStopServing, 0, 0); }
}  // namespace

TEST(WaitUntil, GivesUpAfterTheLimit) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitUntil([] { return false; }, 200ms));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 200ms);
  // The upper bound is generous because a busy machine can end the last poll late; it only rules
  // out a wait far beyond the limit.
  EXPECT_LT(waited, 5s);
}

namespace {
// A plain bool is enough: the window procedure runs on the test's own thread, inside the pump.
bool g_posted_arrived = false;
LRESULT CALLBACK RecordPosted(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_APP) g_posted_arrived = true;
  return DefWindowProcW(window, message, wparam, lparam);
}
}  // namespace

TEST(WaitUntil, PumpsMessagesWhileItWaits) {
  const UniqueWindow window = MessageOnlyProbe(L"WaitUntilProbe", RecordPosted);
  ASSERT_TRUE(window);
  PostMessageW(window.get(), WM_APP, 0, 0);
  // Only the pump inside WaitUntil can deliver the posted message.
  EXPECT_TRUE(WaitUntil([] { return g_posted_arrived; }, 5s));
}

TEST(ChildProcess, IsStoppedWhenItsOwnerGoesAway) {
  UniqueHandle duplicate;
  {
    ChildProcess child(test_support::SystemProgram(L"notepad.exe"));
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), child.handle(), GetCurrentProcess(), duplicate.Receive(),
                                SYNCHRONIZE, FALSE, 0));
    EXPECT_FALSE(child.WaitForExit(100ms));
  }
  EXPECT_EQ(WaitForSingleObject(duplicate.get(), 0), WAIT_OBJECT_0);
}

TEST(ChildProcess, ReportsTheExitCodeOfAProgramThatEnds) {
  ChildProcess child(test_support::SystemProgram(L"cmd.exe") + L" /c exit 7");
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.WaitForExit(10s));
  EXPECT_EQ(child.ExitCode(), 7u);
}

// The test program itself, PE32 in the x86 build and PE32+ in the x64 build.
TEST(PeFile, ReadsTheMachineAndFormatOfTheRunningProgram) {
  wchar_t path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  const PeFile program(path);
  ASSERT_TRUE(program.valid());
  EXPECT_EQ(program.machine(), sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386);
  EXPECT_EQ(program.pe32_plus(), sizeof(void*) == 8);
  EXPECT_EQ(program.pointer_size(), sizeof(void*));
  EXPECT_FALSE(program.library());
}

// The loader fills each import's slot with the routine's address, found where the import table says.
TEST(PeFile, ReadsTheImportsAndTheirSlotsOfTheRunningProgram) {
  wchar_t path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  const std::vector<test_support::PeImport> imports = PeFile(path).Imports();
  const auto found = std::find_if(imports.begin(), imports.end(), [](const test_support::PeImport& entry) {
    return _stricmp(entry.library.c_str(), "kernel32.dll") == 0 && entry.function == "GetModuleFileNameW";
  });
  ASSERT_NE(found, imports.end());
  const auto* image = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
  void* const* slot = reinterpret_cast<void* const*>(image + found->slot);
  EXPECT_EQ(*slot, reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetModuleFileNameW")));
}

TEST(PeFile, FindsNoHeadersInAFileThatIsNoImage) {
  const std::wstring folder = test_support::TemporaryFilesFolder();
  ASSERT_FALSE(folder.empty());
  const std::wstring path = folder + L"pe_file_test_" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  ASSERT_TRUE(test_support::WriteBytes(path, "MZ and nothing after"));
  const PeFile text(path);
  DeleteFileW(path.c_str());
  EXPECT_FALSE(text.valid());
  EXPECT_FALSE(text.Exports().has_value());
}

namespace {
void Append(std::vector<BYTE>& bytes, WORD value) {
  bytes.push_back(LOBYTE(value));
  bytes.push_back(HIBYTE(value));
}

void Pad(std::vector<BYTE>& bytes) { bytes.resize((bytes.size() + 3) & ~size_t{3}); }

// One node of a version block as a resource compiler lays it out: its length, its value's length (in
// characters for a text), its type, its key, then its value and its children, each on a 4-byte boundary.
std::vector<BYTE> VersionNodeBytes(const std::wstring& key, const std::vector<BYTE>& value, bool text,
                                   const std::vector<std::vector<BYTE>>& children = {}) {
  std::vector<BYTE> node(6);
  for (wchar_t c : key + L'\0') Append(node, c);
  Pad(node);
  node.insert(node.end(), value.begin(), value.end());
  for (const std::vector<BYTE>& child : children) {
    Pad(node);
    node.insert(node.end(), child.begin(), child.end());
  }
  node[0] = LOBYTE(node.size());
  node[1] = HIBYTE(node.size());
  node[2] = LOBYTE(text ? value.size() / 2 : value.size());
  node[4] = text ? 1 : 0;
  return node;
}

std::vector<BYTE> TextBytes(const std::wstring& text) {
  std::vector<BYTE> bytes;
  for (wchar_t c : text + L'\0') Append(bytes, c);
  return bytes;
}

// A block with a fixed part and one string, ProductName, as the product's blocks hold theirs.
std::vector<BYTE> SmallVersionBlock() {
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = 0xFEEF04BD;
  fixed.dwFileVersionMS = 0x00020003;
  const auto* fixed_bytes = reinterpret_cast<const BYTE*>(&fixed);
  const std::vector<BYTE> name = VersionNodeBytes(L"ProductName", TextBytes(L"demo"), true);
  const std::vector<BYTE> table = VersionNodeBytes(L"040904B0", {}, true, {name});
  const std::vector<BYTE> strings = VersionNodeBytes(L"StringFileInfo", {}, true, {table});
  return VersionNodeBytes(L"VS_VERSION_INFO", {fixed_bytes, fixed_bytes + sizeof fixed}, false, {strings});
}
}  // namespace

TEST(VersionBlock, ReadsTheNodesAndFindsKeysWithoutRegardToCase) {
  const std::vector<BYTE> bytes = SmallVersionBlock();
  const test_support::VersionBlock block(bytes);
  EXPECT_EQ(block.faults(), std::vector<std::string>{});
  EXPECT_EQ(block.length(), bytes.size());
  EXPECT_EQ(block.root().key, L"VS_VERSION_INFO");
  ASSERT_TRUE(block.Fixed());
  EXPECT_EQ(block.Fixed()->dwFileVersionMS, 0x00020003u);
  EXPECT_EQ(block.String(L"ProductName"), L"demo");
  EXPECT_EQ(block.String(L"CompanyName"), std::nullopt);
  const test_support::VersionNode* found = block.root().Find(L"\\stringfileinfo\\040904b0\\PRODUCTNAME");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->text);
  EXPECT_EQ(found->text_value, L"demo");
}

TEST(VersionBlock, ReportsLengthsThatDoNotAddUp) {
  // Offsets in the small block: the root's length, then StringFileInfo's at 92 and its table's at 128.
  struct Case {
    const char* label;
    size_t length_at;
    BYTE (*wrong_length)(BYTE length);
    const char* fault;
  };
  const Case cases[] = {
      {"a root longer than its bytes", 0, [](BYTE length) { return static_cast<BYTE>(length + 4); },
       "runs past the end"},
      {"a table of no length", 128, [](BYTE) { return BYTE{0}; }, "has no length"},
      {"a string table shorter than its strings", 92, [](BYTE length) { return static_cast<BYTE>(length - 4); },
       "is not filled exactly"},
  };
  for (const Case& wrong : cases) {
    std::vector<BYTE> bytes = SmallVersionBlock();
    ASSERT_GT(bytes.size(), wrong.length_at + 1);
    bytes[wrong.length_at] = wrong.wrong_length(bytes[wrong.length_at]);
    const test_support::VersionBlock block(bytes);
    const std::vector<std::string>& faults = block.faults();
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                            [&](const std::string& fault) { return fault.find(wrong.fault) != std::string::npos; }))
        << wrong.label << ": " << testing::PrintToString(faults);
  }
}

TEST(IconDirectory, ReadsAGroupsAndAFilesEntriesThatTheBytesHoldWhole) {
  // Two images announced; the second entry of each is cut short.
  const std::vector<BYTE> group = {0, 0, 1, 0, 2, 0, 32, 32, 16, 0, 1, 0, 4, 0, 0xE8, 2, 0, 0, 7, 0, 16, 16};
  const test_support::IconDirectory from_group = test_support::ReadIconGroup(group);
  EXPECT_EQ(from_group.type, 1);
  ASSERT_EQ(from_group.entries.size(), 1u);
  const test_support::IconEntry& entry = from_group.entries[0];
  EXPECT_EQ(entry.width, 32);
  EXPECT_EQ(entry.height, 32);
  EXPECT_EQ(entry.colours, 16);
  EXPECT_EQ(entry.planes, 1);
  EXPECT_EQ(entry.bits, 4);
  EXPECT_EQ(entry.bytes, 0x2E8u);
  EXPECT_EQ(entry.place, 7u) << "the image's number";
  const std::string file("\0\0\1\0\2\0\x20\x20\x10\0\1\0\4\0\xE8\2\0\0\x26\0\0\0\x10\x10", 24);
  const test_support::IconDirectory from_file = test_support::ReadIconFile(file);
  ASSERT_EQ(from_file.entries.size(), 1u);
  EXPECT_EQ(from_file.entries[0].bytes, 0x2E8u);
  EXPECT_EQ(from_file.entries[0].place, 0x26u) << "the image's offset";
}

namespace {
// Filled by the window procedure and copied by the checkpoint's work, both on the GUI thread, so
// it needs no lock.
std::vector<int> g_handled;
LRESULT CALLBACK RecordAndRepost(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_APP) {
    g_handled.push_back(static_cast<int>(wparam));
    // As TranslateMessage does with a key's character: a message posted while handling one.
    if (wparam == 1) PostMessageW(window, WM_APP, 2, 0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}
}  // namespace

TEST(GuiThread, RunsWorkAfterWhatWasPostedBeforeAndWhatThatPostedInTurn) {
  test_support::GuiThread gui;
  const UniqueWindow window = MessageOnlyProbe(L"GuiThreadProbe", RecordAndRepost);
  ASSERT_TRUE(window);
  std::vector<int> seen_by_work;
  // No thread has the identifier 0, so work that never ran fails the comparison at the end.
  DWORD work_thread = 0;
  test_support::DriveWhile(
      gui, ServeUntilStopped,
      [&] {
        // 1 is in the queue before Run is called, but 2 is posted only while 1 is being handled.
        // The work must still come after both, so it sees {1, 2}; a checkpoint that merely took
        // its turn in the queue could see {1}.
        PostMessageW(window.get(), WM_APP, 1, 0);
        EXPECT_TRUE(gui.Run([&] {
          seen_by_work = g_handled;
          work_thread = GetCurrentThreadId();
        }));
      },
      StopServing);
  EXPECT_EQ(seen_by_work, std::vector<int>({1, 2}));
  EXPECT_EQ(work_thread, gui.thread_id());
}

namespace {
// Atomic because the GUI thread counts while the script's thread reads.
std::atomic<int> g_clicks = 0;
LRESULT CALLBACK CountClicks(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // A control's notification code is in the high word of wparam, its identifier in the low word.
  if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) ++g_clicks;
  return DefWindowProcW(window, message, wparam, lparam);
}
}  // namespace

TEST(PressButton, ReturnsOnceTheClickIsHandledAndReportsAPressThatRaisedNoClick) {
  test_support::GuiThread gui;
  ASSERT_TRUE(RegisterProbeClass(L"PressButtonProbe", CountClicks));
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const UniqueWindow parent(CreateWindowW(L"PressButtonProbe", L"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                          nullptr, instance, nullptr));
  HWND button = CreateWindowW(L"BUTTON", L"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 80, 30, parent.get(),
                              nullptr, instance, nullptr);
  // A static control without SS_NOTIFY sends its parent no click notification. With that style it
  // would send STN_CLICKED, which is 0 like BN_CLICKED, and CountClicks would count it.
  HWND label = CreateWindowW(L"STATIC", L"not a button", WS_CHILD | WS_VISIBLE, 0, 40, 80, 30, parent.get(), nullptr,
                             instance, nullptr);
  // Both start at values that fail the checks below, so a script that stops early cannot pass.
  int clicks_when_returned = -1;
  bool label_pressed = true;
  test_support::DriveWhile(
      gui, ServeUntilStopped,
      [&] {
        EXPECT_TRUE(test_support::PressButton(gui, button));
        // Read straight after the return, with no further wait for the GUI thread, so a click
        // handled too late would show as 0.
        clicks_when_returned = g_clicks;
        label_pressed = test_support::PressButton(gui, label);
      },
      StopServing);
  EXPECT_EQ(clicks_when_returned, 1) << "the parent had its BN_CLICKED before PressButton returned";
  EXPECT_FALSE(label_pressed);
  // Still 1 after both presses: the label added nothing to the button's click.
  EXPECT_EQ(g_clicks, 1);
}
