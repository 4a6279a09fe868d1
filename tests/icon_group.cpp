#include "icon_group.h"

#include <gtest/gtest.h>

#include "stored_value.h"

namespace test_support {
namespace {

// Both directories begin with the same six bytes: reserved, type, count.
constexpr size_t kHeader = 6;
constexpr size_t kGroupEntry = 14;
constexpr size_t kFileEntry = 16;
// What a group's entry and a file's entry have in common: all but the image's place.
constexpr size_t kSharedEntry = 12;

std::string_view View(const std::vector<BYTE>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Bytes as GoogleTest prints them on a failure: as numbers.
std::vector<BYTE> Bytes(std::string_view bytes) { return {bytes.begin(), bytes.end()}; }

template <typename Value>
Value At(std::string_view bytes, size_t offset) {
  return StoredValue<Value>(AsBytes(bytes), offset);
}

// The entries that the bytes hold whole, each `entry_size` long and ending in a place of type Place.
template <typename Place>
IconDirectory ReadDirectory(std::string_view bytes, size_t entry_size) {
  IconDirectory directory;
  directory.type = At<WORD>(bytes, 2);
  const WORD count = At<WORD>(bytes, 4);
  for (size_t index = 0; index < count && kHeader + (index + 1) * entry_size <= bytes.size(); ++index) {
    const size_t entry = kHeader + index * entry_size;
    directory.entries.push_back({At<BYTE>(bytes, entry), At<BYTE>(bytes, entry + 1), At<BYTE>(bytes, entry + 2),
                                 At<WORD>(bytes, entry + 4), At<WORD>(bytes, entry + 6), At<DWORD>(bytes, entry + 8),
                                 At<Place>(bytes, entry + kSharedEntry)});
  }
  return directory;
}

}  // namespace

IconDirectory ReadIconGroup(const std::vector<BYTE>& group) { return ReadDirectory<WORD>(View(group), kGroupEntry); }

IconDirectory ReadIconFile(std::string_view file) { return ReadDirectory<DWORD>(file, kFileEntry); }

void ExpectIconGroupIsIconFile(const ResourceFile& module, WORD number, std::string_view icon_file) {
  const std::vector<BYTE> group_bytes = module.Data(RT_GROUP_ICON, MAKEINTRESOURCEW(number));
  const std::string_view group = View(group_bytes);
  ASSERT_GE(icon_file.size(), kHeader) << "no icon file";
  ASSERT_GE(group.size(), kHeader) << "no icon group " << number;
  ASSERT_EQ(Bytes(group.substr(0, kHeader)), Bytes(icon_file.substr(0, kHeader))) << "the header as the file has it";
  const WORD images = At<WORD>(icon_file, 4);
  ASSERT_EQ(group.size(), kHeader + kGroupEntry * images);
  ASSERT_GE(icon_file.size(), kHeader + kFileEntry * images);
  // No SCOPED_TRACE here: GoogleTest starts a thread for it, and Wine 8 can crash when a process ends while
  // a thread of its is still starting.
  for (WORD image = 0; image < images; ++image) {
    const size_t in_group = kHeader + kGroupEntry * image;
    const size_t in_file = kHeader + kFileEntry * image;
    EXPECT_EQ(Bytes(group.substr(in_group, kSharedEntry)), Bytes(icon_file.substr(in_file, kSharedEntry)))
        << "image " << image << ": the entry as the file has it";
    const DWORD size = At<DWORD>(icon_file, in_file + 8);
    const DWORD offset = At<DWORD>(icon_file, in_file + 12);
    ASSERT_LE(size_t{offset} + size, icon_file.size()) << "image " << image;
    EXPECT_EQ(module.Data(RT_ICON, MAKEINTRESOURCEW(At<WORD>(group, in_group + 12))),
              Bytes(icon_file.substr(offset, size)))
        << "image " << image;
  }
}

}  // namespace test_support
