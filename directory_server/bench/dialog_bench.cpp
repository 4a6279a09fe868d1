// Times the Telephone Book dialog against the same window written straight on Win32 (baseline_dialog.h),
// both over a full directory of 257 entries, interleaved round by round in one process:
// - the first showing, step by step: construct, create the windows, load the directory (and fill the
//   boxes and the bar), show and first paint;
// - a later showing of the same dialog: show and paint.
// Prints the medians and the ratio dialog / baseline (the median of the rounds' own ratios, which a slow
// stretch of the machine, touching both in a round, moves least), with the processor and llvmpipe
// thread counts.
// Usage: dialog_bench [rounds]   (default 61). Points the setting at a file in the temporary folder for
// the run and puts the user's setting back afterwards.
#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "baseline_dialog.h"
#include "bench_support.h"
#include "directory_dialog.h"
#include "directory_file.h"
#include "showing_probe.h"

namespace {

using bench::Median;
using telephone_book::Form1;
using bench::SettingOverride;

HRESULT WriteFullDirectory() {
  auto lists = std::make_unique<DirectoryLists>();
  for (int slot = 0; slot < DirectoryLists::kSlots; ++slot) {
    lists->Entry_Name[slot] = Bstr(L"Entry " + std::to_wstring(slot) + L", Smith-Jones");
    lists->Entry_Num[slot] = Bstr(L"+44 20 7946 " + std::to_wstring(1000 + slot));
  }
  return Save_Directory(*lists, DirectoryLists::kSlots - 1);
}

double Now() {
  static const double ticks_per_micro = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1e6;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / ticks_per_micro;
}

// The steps of one first showing and the later showing after it, in microseconds.
struct Showings {
  double construct = -1;
  double create = -1;
  double load = -1;
  double paint = -1;
  double later = -1;
  double First() const { return construct + create + load + paint; }
  bool Complete() const { return construct >= 0 && create >= 0 && load >= 0 && paint >= 0 && later >= 0; }
};

// The dialog, with the moments its load starts and ends noted: the windows are made just before it.
class TimedDialog : public Form1 {
 public:
  double load_start = -1;
  double load_end = -1;

 protected:
  HRESULT OnLoad() override {
    load_start = Now();
    const HRESULT loaded = Form1::OnLoad();
    load_end = Now();
    return loaded;
  }
};

// When `showing` was painted, or a negative value when it never was.
double PaintedDuring(ShowingProbe& probe, const ShowingProbe::Showing& showing) {
  double painted = -1;
  probe.During(showing, [&](HWND) { painted = Now(); });
  return painted;
}

Showings TimeDialog(ShowingProbe& probe) {
  Showings times;
  const double start = Now();
  auto dialog = std::make_unique<TimedDialog>();
  const double constructed = Now();
  HRESULT shown = E_FAIL;
  const ShowingProbe::Showing showing{
      [&] { shown = dialog->ShowModal(); }, [&] { return dialog->hwnd(); }, [&] { dialog->Hide(); }};
  const double painted = PaintedDuring(probe, showing);
  if (FAILED(shown) || painted < 0 || dialog->Lists().Entry_Count != DirectoryLists::kSlots) return times;
  times = {constructed - start, dialog->load_start - constructed, dialog->load_end - dialog->load_start,
           painted - dialog->load_end};
  const double again = Now();
  const double repainted = PaintedDuring(probe, showing);
  if (SUCCEEDED(shown) && repainted >= 0) times.later = repainted - again;
  return times;
}

Showings TimeBaseline(ShowingProbe& probe) {
  Showings times;
  const double start = Now();
  auto dialog = std::make_unique<BaselineDialog>();
  const double constructed = Now();
  if (FAILED(dialog->CreateWindows())) return times;
  const double created = Now();
  if (FAILED(dialog->LoadDirectory()) || dialog->EntryCount() != BaselineDialog::kSlots) return times;
  const double loaded = Now();
  const ShowingProbe::Showing showing{
      [&] { dialog->ShowModal(); }, [&] { return dialog->hwnd(); }, [&] { dialog->Hide(); }};
  const double painted = PaintedDuring(probe, showing);
  if (painted < 0) return times;
  times = {constructed - start, created - constructed, loaded - created, painted - loaded};
  const double again = Now();
  const double repainted = PaintedDuring(probe, showing);
  if (repainted >= 0) times.later = repainted - again;
  return times;
}

void Drain() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

struct Series {
  std::vector<double> construct, create, load, paint, first, later;
  void Add(const Showings& times) {
    construct.push_back(times.construct);
    create.push_back(times.create);
    load.push_back(times.load);
    paint.push_back(times.paint);
    first.push_back(times.First());
    later.push_back(times.later);
  }
};

void PrintRow(const char* label, const std::vector<double>& dialog, const std::vector<double>& baseline) {
  std::vector<double> ratios;
  for (size_t round = 0; round < dialog.size(); ++round) ratios.push_back(dialog[round] / baseline[round]);
  std::printf("  %-36s %9.0f %9.0f  %5.2fx\n", label, Median(dialog), Median(baseline), Median(ratios));
}

void PrintThreads() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  DWORD_PTR process_mask = 0, system_mask = 0;
  GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask);
  char threads[32] = "";
  const DWORD length = GetEnvironmentVariableA("LP_NUM_THREADS", threads, sizeof threads);
  std::printf("processors: %lu, in the process's affinity: %d; llvmpipe threads (LP_NUM_THREADS): %s\n",
              system.dwNumberOfProcessors, std::popcount(process_mask),
              length > 0 && length < sizeof threads ? threads : "unset, one per processor");
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 61;
  wchar_t folder[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, folder);
  const std::wstring path = std::wstring(folder) + L"dialog_bench_" + std::to_wstring(GetCurrentProcessId()) + L".dat";
  SettingOverride setting(path);
  if (FAILED(WriteFullDirectory())) {
    std::printf("could not write the directory file\n");
    return 1;
  }

  ShowingProbe probe;
  Series dialog, baseline;
  // Both in each round, taking turns at going first, so that a noisy stretch of the machine and the
  // order itself touch both alike.
  for (int round = 0; round < rounds; ++round) {
    Showings mine, theirs;
    if (round % 2) {
      theirs = TimeBaseline(probe);
      Drain();
      mine = TimeDialog(probe);
    } else {
      mine = TimeDialog(probe);
      Drain();
      theirs = TimeBaseline(probe);
    }
    Drain();
    if (!mine.Complete() || !theirs.Complete()) {
      std::printf("round %d failed\n", round);
      DeleteFileW(path.c_str());
      return 1;
    }
    dialog.Add(mine);
    baseline.Add(theirs);
  }
  DeleteFileW(path.c_str());

  std::printf("Telephone Book dialog against the plain Win32 baseline, %d interleaved rounds\n", rounds);
  PrintThreads();
  std::printf("  medians in microseconds                 dialog  baseline  median of the rounds' dialog / baseline\n");
  PrintRow("first showing, of which:", dialog.first, baseline.first);
  PrintRow("  construct", dialog.construct, baseline.construct);
  PrintRow("  create the windows", dialog.create, baseline.create);
  PrintRow("  load 257 entries, fill the controls", dialog.load, baseline.load);
  PrintRow("  show and first paint", dialog.paint, baseline.paint);
  PrintRow("later showing (show and paint)", dialog.later, baseline.later);
  return 0;
}
