// The program's version data, which the application object carries, and the
// rights notice that the About window shows.
#pragma once

#include <cstdint>

constexpr int64_t kMajorVersion = 2;
constexpr int64_t kMinorVersion = 0;
constexpr int64_t kBugVersion = 0;
constexpr int64_t kNonReleaseVersion = 0;
// A final release.
constexpr int64_t kStageCode = 3;
constexpr char kRightsNotice[] = "Copyright \u00a9 2026 the Quillet authors";
constexpr char kShortVersion[] = "2.0";
// The program's name, as its windows and messages show it.
constexpr char kPackageInfo[] = "Quillet";
