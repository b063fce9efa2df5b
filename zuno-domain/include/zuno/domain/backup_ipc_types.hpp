#pragma once
// The records the backup commands exchange with the page: the automatic backups' state, what an
// opened backup holds and how much of it fits this library, the sections chosen for a restore,
// and what a restore added. Counts are unsigned 32-bit: larger ones are written as the largest.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct BackupInfoDto {
    std::uint32_t auto_count = 0;
    std::optional<std::int64_t> last_auto_at_ms;  // the newest backup's day at 00:00 UTC
    std::uint32_t keep = 0;
    std::uint32_t every_days = 0;
    bool operator==(const BackupInfoDto&) const = default;
};

struct BackupCountsDto {
    std::uint32_t found = 0;
    std::uint32_t matched = 0;
    bool operator==(const BackupCountsDto&) const = default;
};

struct BackupPreviewDto {
    std::uint32_t token = 0;
    std::int64_t created_at_ms = 0;
    std::string app_version;
    BackupCountsDto tracks;
    BackupCountsDto likes;
    BackupCountsDto ratings;
    BackupCountsDto overrides;
    std::uint32_t label_count = 0;
    BackupCountsDto label_assignments;
    std::uint32_t folder_count = 0;
    std::uint32_t playlist_count = 0;
    BackupCountsDto playlist_items;
    BackupCountsDto history;
    std::uint32_t settings_groups = 0;
    std::uint32_t themes = 0;
    bool operator==(const BackupPreviewDto&) const = default;
};

struct RestoreChoiceDto {
    bool likes = false;
    bool ratings = false;
    bool overrides = false;
    bool labels = false;
    bool playlists = false;
    bool history = false;
    bool settings = false;
    bool themes = false;
    bool operator==(const RestoreChoiceDto&) const = default;
};

struct RestoreReportDto {
    std::uint32_t likes_added = 0;
    std::uint32_t ratings_added = 0;
    std::uint32_t overrides_added = 0;
    std::uint32_t labels_created = 0;
    std::uint32_t label_assignments_added = 0;
    std::uint32_t folders_created = 0;
    std::uint32_t playlists_created = 0;
    std::uint32_t playlists_merged = 0;
    std::uint32_t playlist_items_added = 0;
    std::uint32_t history_added = 0;
    std::uint32_t settings_groups_applied = 0;
    std::uint32_t themes_added = 0;
    std::uint32_t skipped_unmatched = 0;
    std::uint32_t skipped_other = 0;
    bool operator==(const RestoreReportDto&) const = default;
};

// A count as the records carry it: saturating at 4,294,967,295, never wrapping.
constexpr std::uint32_t saturating_u32(std::uint64_t count) {
    return count > std::numeric_limits<std::uint32_t>::max()
               ? std::numeric_limits<std::uint32_t>::max()
               : static_cast<std::uint32_t>(count);
}

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(BackupInfoDto);
ZUNO_WIRE_RECORD_CODEC(BackupCountsDto);
ZUNO_WIRE_RECORD_CODEC(BackupPreviewDto);
ZUNO_WIRE_RECORD_CODEC(RestoreChoiceDto);
ZUNO_WIRE_RECORD_CODEC(RestoreReportDto);

}  // namespace zuno::domain::wire
