// helix's side of the paint benchmark: the real document, frame and view made in this process through
// the single-document template, the view at 800 x 600, and Rotation commands sent to the frame as the
// menu sends them, each timed until SendMessage returns with the new picture complete.
//
//   helix_bench.exe --turns MINE THEIRS FIRST REPS OUT   (see turns.h; one row per command into OUT)
//   helix_bench.exe --steps MINE THEIRS FIRST REPS OUT   the same commands, each traced step by step
//                                                        (see step_marks.h), one line each into OUT
#include <cwchar>

#include <string>
#include <vector>

#include "framework.h"
#include "helixdoc.h"
#include "helixvw.h"
#include "mainfrm.h"
#include "resource.h"
#include "step_marks.h"
#include "turns.h"

namespace {

// Sizes the frame so that the view's client area is `width` x `height`; false when it does not get there.
bool SizeView(HWND frame, HWND view, int width, int height) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    RECT client, outer;
    GetClientRect(view, &client);
    if (client.right == width && client.bottom == height) return true;
    GetWindowRect(frame, &outer);
    SetWindowPos(frame, nullptr, 0, 0, outer.right - outer.left + width - client.right,
                 outer.bottom - outer.top + height - client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT client;
  GetClientRect(view, &client);
  return client.right == width && client.bottom == height;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::vector<std::wstring> args(argv, argv + argc);
  if (args.size() != 7 || (args[1] != L"--turns" && args[1] != L"--steps")) {
    std::fwprintf(stderr, L"usage: helix_bench --turns|--steps MINE THEIRS FIRST REPS OUT\n");
    return 2;
  }
  const bool steps = args[1] == L"--steps";
  CSingleDocTemplate doc_template(IDR_MAINFRAME, RUNTIME_CLASS(CHelixDoc), RUNTIME_CLASS(CMainFrame),
                                  RUNTIME_CLASS(CHelixView));
  CDocument* document = doc_template.OpenDocumentFile(nullptr);
  if (!document || document->GetViews().empty()) return 1;
  CView* view = document->GetViews().front();
  const HWND frame = view->GetParentFrame()->m_hWnd;
  if (!SizeView(frame, view->m_hWnd, 800, 600)) {
    std::fwprintf(stderr, L"helix_bench: the view cannot be sized to 800 x 600\n");
    return 1;
  }
  bench::PumpMessages();
  auto command = [frame](UINT id) { SendMessageW(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
  for (int i = 0; i < 20; ++i) command(i % 2 ? ID_ROTATION_MINUS15 : ID_ROTATION_45);  // warms Mesa up

  if (steps && !bench::steps::WrapImports(frame, view->m_hWnd)) {
    std::fwprintf(stderr, L"helix_bench: the calls that bound the steps are not all imported\n");
    return 1;
  }

  std::vector<std::vector<double>> rows;
  std::vector<std::string> traces;
  if (steps) traces.push_back(bench::steps::NoteCostField());
  int done = 0;
  const bool ok = bench::TakeTurns(args[2], args[3], args[4] == L"1", _wtoi(args[5].c_str()), frame, [&] {
    // The twist changes every second command, in step with the baseline's turns.
    const UINT id = done++ / 2 % 2 ? ID_ROTATION_MINUS15 : ID_ROTATION_45;
    if (steps) {
      traces.push_back("kind=command " + bench::steps::Trace([&] { command(id); }));
    } else {
      rows.push_back({bench::TimeOnce([&] { command(id); })});
    }
  });
  DestroyWindow(frame);
  return ok && (steps ? bench::WriteLines(args[6], traces) : bench::WriteRows(args[6], rows)) ? 0 : 1;
}
