// Times Load_Directory and Save_Directory on a full directory (257 entries) against a plain read and a
// plain write of the same bytes, interleaved round by round, and prints the medians.
// Usage: directory_bench [rounds]   (default 200). Points the setting at a file in the temporary folder
// for the run and puts the user's setting back afterwards.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "directory_file.h"
#include "unique_handle.h"

namespace {

using bench::Median;
using bench::SettingOverride;

void FillFullDirectory(DirectoryLists& lists) {
  for (int slot = 0; slot < DirectoryLists::kSlots; ++slot) {
    lists.Entry_Name[slot] = Bstr(L"Entry " + std::to_wstring(slot) + L", M\u00FCller-Smith");
    lists.Entry_Num[slot] = Bstr(L"+44 20 7946 " + std::to_wstring(1000 + slot));
  }
  lists.Entry_Count = DirectoryLists::kSlots;
}

bool PlainWrite(const std::wstring& path, const std::string& bytes, bool flush) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         (!flush || FlushFileBuffers(file.get()));
}

bool PlainRead(const std::wstring& path, std::string& bytes) {
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER size;
  if (!file || !GetFileSizeEx(file.get(), &size)) return false;
  bytes.resize(static_cast<size_t>(size.QuadPart));
  DWORD read = 0;
  return ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
         read == bytes.size();
}

// The platform's part of an atomic save: the same bytes written beside, flushed and put in place.
bool PlainReplace(const std::wstring& path, const std::wstring& new_path, const std::string& bytes) {
  return PlainWrite(new_path, bytes, true) &&
         ReplaceFileW(path.c_str(), new_path.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
}

struct Measured {
  const char* label;
  size_t baseline;  // the plain operation it is set against
  std::function<bool()> run;
  std::vector<double> micros;
};

// One call of each per round, so that a noisy stretch of the machine touches all of them alike.
bool RunRounds(std::vector<Measured>& measured, int rounds) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  for (int round = 0; round < rounds; ++round) {
    for (Measured& m : measured) {
      LARGE_INTEGER start, end;
      QueryPerformanceCounter(&start);
      const bool ok = m.run();
      QueryPerformanceCounter(&end);
      if (!ok) {
        std::printf("%s failed in round %d\n", m.label, round);
        return false;
      }
      m.micros.push_back(1e6 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  wchar_t temporary[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temporary);
  const std::wstring folder = std::wstring(temporary) + L"directory bench\\";
  const std::wstring directory_path = folder + L"phone.dat";
  const std::wstring plain_path = folder + L"plain.dat";
  const std::wstring new_path = folder + L"plain.new";
  CreateDirectoryW(folder.c_str(), nullptr);
  SettingOverride setting(directory_path);

  DirectoryLists saved;
  DirectoryLists loaded;
  FillFullDirectory(saved);
  std::string bytes;
  std::string read_back;
  if (FAILED(Save_Directory(saved, DirectoryLists::kSlots - 1)) || !PlainRead(directory_path, bytes)) {
    std::printf("could not write the directory file\n");
    return 1;
  }

  constexpr size_t kPlainWrite = 1;
  constexpr size_t kPlainRead = 5;
  std::vector<Measured> measured = {
      {"Save_Directory", kPlainWrite,
       [&] { return SUCCEEDED(Save_Directory(saved, DirectoryLists::kSlots - 1)); }, {}},
      {"plain write", kPlainWrite, [&] { return PlainWrite(plain_path, bytes, false); }, {}},
      {"plain write + flush", kPlainWrite, [&] { return PlainWrite(plain_path, bytes, true); }, {}},
      {"  + ReplaceFileW", kPlainWrite, [&] { return PlainReplace(plain_path, new_path, bytes); }, {}},
      {"Load_Directory", kPlainRead,
       [&] { return SUCCEEDED(Load_Directory(loaded)) && loaded.Entry_Count == DirectoryLists::kSlots; }, {}},
      {"plain read", kPlainRead, [&] { return PlainRead(plain_path, read_back) && read_back == bytes; }, {}},
  };
  const bool ok = RunRounds(measured, rounds);
  DeleteFileW(directory_path.c_str());
  DeleteFileW(plain_path.c_str());
  RemoveDirectoryW(folder.c_str());
  if (!ok) return 1;

  std::printf("directory of %d entries, %zu bytes; medians of %d interleaved rounds\n", DirectoryLists::kSlots,
              bytes.size(), rounds);
  for (const Measured& m : measured) {
    const double median = Median(m.micros);
    std::printf("  %-20s %9.1f us  %6.2f x %s\n", m.label, median, median / Median(measured[m.baseline].micros),
                measured[m.baseline].label);
  }
  return 0;
}
