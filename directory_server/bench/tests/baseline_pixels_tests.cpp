// The baseline the dialog's benchmark measures against shows what the dialog shows, pixel for pixel:
// otherwise the benchmark would compare unlike with unlike.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "baseline_dialog.h"
#include "bench_support.h"
#include "directory_dialog.h"
#include "gdi_object.h"
#include "memory_dc.h"
#include "showing_probe.h"
#include "unique_handle.h"
#include "window_dc.h"

namespace {

using telephone_book::Form1;

// Pixels are kept row by row from the top, one 32-bit value each, so the pixel at x, y is at index
// y * width + x. Equality compares both sizes and then the pixels. If the bitmap could not be
// made, the sizes are set but pixels stays empty.
struct Picture {
  LONG width = 0;
  LONG height = 0;
  std::vector<uint32_t> pixels;
  bool operator==(const Picture&) const = default;
};

// The client area as the window's own surface holds it, children included, without the blinking caret.
Picture ClientPicture(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  Picture picture{client.right, client.bottom, {}};
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = picture.width;
  // A negative height asks for rows from the top down; with a positive one the picture would be
  // upside down and Difference would report the wrong row.
  format.bmiHeader.biHeight = -picture.height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  HideCaret(nullptr);
  const WindowDc source(window);
  const MemoryDc target(source.get());
  void* bits = nullptr;
  const GdiObject<HBITMAP> bitmap(CreateDIBSection(source.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !target) return picture;
  const HGDIOBJ previous = SelectObject(target.get(), bitmap.get());
  BitBlt(target.get(), 0, 0, picture.width, picture.height, source.get(), 0, 0, SRCCOPY);
  // GDI may batch drawing calls, so the copy has to be flushed before the bitmap's memory is read
  // directly.
  GdiFlush();
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back before the destructors run.
  SelectObject(target.get(), previous);
  ShowCaret(nullptr);
  const auto* first = static_cast<const uint32_t*>(bits);
  // The memory behind bits goes with the bitmap on return, hence the copy. At 32 bits a pixel the
  // rows have no padding and can be taken in one run.
  picture.pixels.assign(first, first + picture.width * picture.height);
  return picture;
}

// Counts distinct colours but gives up at 17, which keeps the linear search short; a result of 17
// means more than 16.
size_t ColoursIn(const Picture& picture) {
  std::vector<uint32_t> seen;
  for (uint32_t pixel : picture.pixels) {
    if (std::find(seen.begin(), seen.end(), pixel) == seen.end()) seen.push_back(pixel);
    if (seen.size() > 16) break;
  }
  return seen.size();
}

// Where two pictures of one size first differ, and in how many pixels, for the failure message.
std::string Difference(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height)
    return "sizes " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " + std::to_string(b.width) +
           "x" + std::to_string(b.height);
  size_t count = 0, first = a.pixels.size();
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    // The count goes up only for differing pixels, and its old value is tested, so first is set
    // once, at the first difference.
    if (a.pixels[i] != b.pixels[i] && count++ == 0) first = i;
  }
  if (count == 0) return "none";
  // The index is turned back into a position: with a width of 300, index 605 is reported as 5,2.
  return std::to_string(count) + " pixels, the first at " + std::to_string(first % a.width) + "," +
         std::to_string(first / a.width);
}

std::wstring TemporaryPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, folder);
  return std::wstring(folder) + name + std::to_wstring(GetCurrentProcessId()) + L".dat";
}

class BaselinePixels : public testing::Test {
 protected:
  void SetUp() override {
    UniqueHandle file(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file);
    // A comma inside a name, and more entries than the bar shows at once.
    std::string bytes = "\"Smith, Ann\",\"+44 20 7946 0001\"\r\n";
    // Slots 1 to 39 and the entry above make the 40 entries the test expects; slot 1 becomes
    // "Entry 1","555-1001".
    for (int slot = 1; slot < 40; ++slot)
      bytes += "\"Entry " + std::to_string(slot) + "\",\"555-" + std::to_string(1000 + slot) + "\"\r\n";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  }
  void TearDown() override { DeleteFileW(path_.c_str()); }

  // The pictures of a first and a later showing.
  std::vector<Picture> Showings(const ShowingProbe::Showing& showing) {
    std::vector<Picture> pictures;
    for (int showings = 0; showings < 2; ++showings) {
      EXPECT_TRUE(probe_.During(showing, [&](HWND window) { pictures.push_back(ClientPicture(window)); }));
    }
    return pictures;
  }

  // Members are initialised in this order: setting_ needs path_, and both are ready before the
  // test body creates a dialog.
  const std::wstring path_ = TemporaryPath(L"baseline_pixels_");
  const bench::SettingOverride setting_{path_};
  ShowingProbe probe_;
};

TEST_F(BaselinePixels, FirstAndLaterShowingsOfTheBaselineMatchTheDialogsPixelForPixel) {
  Form1 dialog;
  // Starts as a failure, so the assertion below cannot pass unless ShowModal ran and returned
  // S_OK.
  HRESULT shown = E_PENDING;
  const std::vector<Picture> dialog_pictures = Showings(
      {[&] { shown = dialog.ShowModal(); }, [&] { return dialog.hwnd(); }, [&] { dialog.Hide(); }});
  ASSERT_EQ(shown, S_OK);

  BaselineDialog baseline;
  ASSERT_EQ(baseline.CreateWindows(), S_OK);
  ASSERT_EQ(baseline.LoadDirectory(), S_OK);
  ASSERT_EQ(baseline.EntryCount(), 40);
  const std::vector<Picture> baseline_pictures = Showings(
      {[&] { baseline.ShowModal(); }, [&] { return baseline.hwnd(); }, [&] { baseline.Hide(); }});

  // A showing the probe never reached adds no picture, so the counts are checked before the loop
  // indexes them.
  ASSERT_EQ(dialog_pictures.size(), 2u);
  ASSERT_EQ(baseline_pictures.size(), 2u);
  for (size_t showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing == 0 ? "first showing" : "later showing");
    // Text, frames and the bar are on view, not a blank or unpainted surface.
    EXPECT_GT(ColoursIn(dialog_pictures[showing]), 3u);
    EXPECT_TRUE(dialog_pictures[showing] == baseline_pictures[showing])
        << "they differ in " << Difference(dialog_pictures[showing], baseline_pictures[showing]);
  }
}

}  // namespace
