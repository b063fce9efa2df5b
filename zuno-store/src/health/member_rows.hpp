/*
 * Decodes the current row of a statement into a DuplicateCandidate for the steps that read these
 * columns, and holds the error code the health reads report.
 */
#pragma once
// The eight columns the duplicate and incomplete steps read of a track: id, file_key, path,
// title, artist_text, album_title, duration_ms, size_bytes.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "lib/sqlite/rows.hpp"
#include "zuno/store/duplicate_groups.hpp"

namespace zuno::store::health_rows {

inline constexpr std::string_view kHealthReadCode = "DB_HEALTH_READ_FAILED";

inline std::expected<DuplicateCandidate, sqlite::Error> member_row(
    const sqlite::Statement& statement) {
    // Values are matched by position, so a SELECT must list the columns in exactly this order:
    // title and artist_text swapped would both still decode as text and raise no error. Only
    // file_key and album_title have a type that can hold NULL.
    auto values =
        sqlite::columns<std::int64_t, std::optional<std::string>, std::string, std::string,
                        std::string, std::optional<std::string>, std::int64_t, std::int64_t>()(
            statement);
    if (!values) {
        return std::unexpected(values.error());
    }
    auto& [id, file_key, path, title, artist, album, duration_ms, size_bytes] = *values;
    return DuplicateCandidate{id,
                              std::move(file_key),
                              std::move(path),
                              std::move(title),
                              std::move(artist),
                              std::move(album),
                              duration_ms,
                              size_bytes};
}

}  // namespace zuno::store::health_rows
