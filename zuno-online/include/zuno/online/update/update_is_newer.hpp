#pragma once
// Whether an offered update ranks strictly above the running version.
//
// Precedence first, as SemVer 2.0.0 says: major, minor, patch numerically; a release above its
// own pre-releases; pre-release identifiers one by one, numeric ones by value and below
// alphanumeric ones, alphanumeric ones in ASCII order, and more identifiers above fewer when all
// shared ones are equal. When precedence is equal, build metadata breaks the tie the same way,
// unlike SemVer: a version without build metadata ranks below any version with it, and numeric
// identifiers compare by value with leading zeros dropped, then the one with fewer leading zeros
// ranks lower. So 0.1.6+2 is newer than 0.1.6+1, and 0.1.6+01 newer than 0.1.6+1.
#include <compare>

#include "zuno/online/update/semantic_version.hpp"

namespace zuno::online {

// The SemVer precedence (build metadata ignored).
std::strong_ordering compare_precedence(const SemanticVersion& a, const SemanticVersion& b);

// The build metadata order used to break a precedence tie.
std::strong_ordering compare_build_metadata(const SemanticVersion& a, const SemanticVersion& b);

bool update_is_newer(const SemanticVersion& offered, const SemanticVersion& running);

}  // namespace zuno::online
