#pragma once
// Groups of present tracks that are copies of one another, for the library health report.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zuno/domain/duplicate_kind.hpp"

namespace zuno::store {

struct DuplicateCandidate {
    std::int64_t id = 0;
    std::optional<std::string> file_key;
    std::string path;
    std::string title;
    std::string artist_text;
    std::optional<std::string> album_title;  // carried, not used
    std::int64_t duration_ms = 0;
    std::int64_t size_bytes = 0;
};

using domain::DuplicateKind;

struct DuplicateMember {
    std::int64_t id = 0;
    std::string path;
    std::string title;
    std::string artist;
    std::int64_t duration_ms = 0;
    std::int64_t size_bytes = 0;
    bool operator==(const DuplicateMember&) const = default;
};

struct DuplicateGroup {
    DuplicateKind kind = DuplicateKind::SameFile;
    std::uint64_t total = 0;               // tracks in the group
    std::vector<DuplicateMember> members;  // the first ten
};

struct DuplicateList {
    std::vector<DuplicateGroup> rows;
    std::uint64_t total = 0;        // groups
    std::uint64_t extra_files = 0;  // copies beyond one per group
};

inline constexpr std::size_t kDuplicateMembersShown = 10;
inline constexpr std::int64_t kSameLengthToleranceMs = 2'000;

// The candidates come sorted by path, then id, each row once.
DuplicateList group_duplicate_tracks(std::span<const DuplicateCandidate> candidates);

DuplicateGroup duplicate_group_from_rows(DuplicateKind kind,
                                         std::span<const DuplicateCandidate* const> rows);

}  // namespace zuno::store
