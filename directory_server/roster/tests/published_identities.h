// The identities under which roster is published. Clients built and scripts written against it hold them,
// so they never change: the build takes them from roster.idl, and this one copy, which the check that
// identities are written once lets stand, fails a test should the IDL ever give other ones.
#pragma once

namespace roster_test {

constexpr wchar_t kPublishedLibraryId[] = L"{9E478F64-5583-11CF-A7B2-444553540000}";
constexpr wchar_t kPublishedClassId[] = L"{9E478F61-5583-11CF-A7B2-444553540000}";
constexpr wchar_t kPublishedInterfaceId[] = L"{9E478F60-5583-11CF-A7B2-444553540000}";

}  // namespace roster_test
