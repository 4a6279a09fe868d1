// Icons as a build carries them: an icon group (RT_GROUP_ICON) with its images (RT_ICON), and the .ico
// file that the resource script took them from, whose directory describes each image in the same first
// twelve bytes.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "resource_file.h"

namespace test_support {

// One image as a directory describes it.
struct IconEntry {
  BYTE width = 0;
  BYTE height = 0;
  BYTE colours = 0;  // 0 for more than 255
  WORD planes = 0;
  WORD bits = 0;
  DWORD bytes = 0;
  DWORD place = 0;  // in a group the image's RT_ICON number, in an .ico file its offset
};

struct IconDirectory {
  WORD type = 0;  // 1 for icons
  std::vector<IconEntry> entries;
};

// A group's directory: 14-byte entries, each ending in its image's number.
IconDirectory ReadIconGroup(const std::vector<BYTE>& group);
// An .ico file's directory: 16-byte entries, each ending in its image's offset.
IconDirectory ReadIconFile(std::string_view file);

// Checks, with GoogleTest's assertions, that the icon group `number` of `module` is the .ico file whose
// bytes are `icon_file`, image for image: the same header, each image described in the same twelve bytes,
// each image byte for byte.
void ExpectIconGroupIsIconFile(const ResourceFile& module, WORD number, std::string_view icon_file);

}  // namespace test_support
