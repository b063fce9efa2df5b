#pragma once
// The rows of `metadata_overrides`: what a field shows, what the file says and whether it is
// edited; writing edits; and putting the edits back over freshly scanned tags. Runs on the
// connection given, inside the caller's transaction; opens none.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/statement_cache.hpp"
#include "overrides/field_edits.hpp"

namespace zuno::store::overrides {

enum class OverrideSource : std::uint8_t { User, Musicbrainz };
std::string_view override_source_text(OverrideSource source);  // "user", "musicbrainz"

struct FieldState {
    OverrideValue current;  // what the catalogue holds now
    OverrideValue tag;      // what the file says
    bool overridden = false;
};

// What a scan read from the file for the nine editable fields.
struct FileTags {
    std::string title;
    std::optional<std::string> sort_title;
    std::string artist;                // the artist text, used when `artists` is empty
    std::vector<std::string> artists;  // main artists in tag order
    std::string album;
    std::optional<std::string> album_artist;
    std::optional<std::int64_t> year;
    std::vector<std::string> genres;
    std::optional<std::string> genre_text;  // used when `genres` is empty
    std::optional<std::int64_t> track_no;
    std::optional<std::int64_t> disc_no;
    bool compilation = false;
};

// A stored `value` or `tag_value` text read back for its field: JSON (white space around it
// allowed) of the field's kind; nothing when it is not.
std::optional<OverrideValue> read_value_text(OverrideField field, const std::string& text);

std::expected<bool, sqlite::Error> track_exists(sqlite::Connection& connection,
                                                std::int64_t track_id);
std::expected<FieldState, sqlite::Error> read_field_state(sqlite::Connection& connection,
                                                          std::int64_t track_id,
                                                          OverrideField field);
// The same reads through statements kept for a whole call (one prepare per statement).
std::expected<bool, sqlite::Error> track_exists(sqlite::StatementCache& statements,
                                                std::int64_t track_id);
std::expected<FieldState, sqlite::Error> read_field_state(sqlite::StatementCache& statements,
                                                          std::int64_t track_id,
                                                          OverrideField field);
// The nine field states of one track, in field order (what `read_field_state` gives for each);
// nothing when the track has no row.
std::expected<std::optional<std::array<FieldState, 9>>, sqlite::Error> read_track_field_states(
    sqlite::StatementCache& statements, std::int64_t track_id);
std::expected<std::optional<std::string>, sqlite::Error> read_override_tag_aux(
    sqlite::StatementCache& statements, std::int64_t track_id, OverrideField field);

// True when at least one edit was applied. The values have passed the edit normalisation.
std::expected<bool, sqlite::Error> set_metadata_override(
    sqlite::StatementCache& statements, EditBatch& batch, std::int64_t track_id,
    std::span<const std::pair<OverrideField, OverrideValue>> values, OverrideSource source,
    std::int64_t now_ms);

// The file's value of a field, as the scan takes it.
OverrideValue file_field_value(OverrideField field, const FileTags& tags);

// Records the file's values in the track's override rows and lays the edited values over the
// catalogue again. True when the track has override rows (skipped ones included).
// Everything runs through the unit's kept statements.
std::expected<bool, sqlite::Error> reapply(sqlite::StatementCache& statements,
                                           std::int64_t track_id, const FileTags& tags,
                                           catalog::NameCache* names = nullptr);

}  // namespace zuno::store::overrides
