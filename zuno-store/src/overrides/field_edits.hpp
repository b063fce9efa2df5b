#pragma once
// Writing edited field values into the catalogue rows of a track (`tracks`, its artist and genre
// links), reading a field's current value back, and moving edited tracks to the albums their
// edited fields name. Everything runs on the connection given, in the caller's transaction.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalog/names.hpp"
#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/statement_cache.hpp"
#include "zuno/store/override_value.hpp"

namespace zuno::store::overrides {

struct FieldEdit {
    std::optional<std::string> sort_title;  // title edits only; written with the title
    OverrideValue value;
    OverrideField field;
};

// What the album regroup needs of one edited track.
struct PendingAlbum {
    std::optional<std::int64_t> previous_album;  // before the batch's first edit of the track
    std::string album_title;                     // '' for none
    std::optional<std::string> album_artist;     // only an album artist the track names itself
};

// The context of one operation's edits: filled by `apply_track_field_edit`, consumed by
// `regroup_edited_album`.
struct EditBatch {
    std::vector<std::int64_t> pending_tracks;  // first-recorded order, each once
    std::unordered_map<std::int64_t, PendingAlbum> pending_albums;
    std::unordered_map<std::string, std::int64_t> artist_ids;  // exact name -> id
    std::unordered_map<std::string, std::int64_t> genre_ids;
    catalog::NameCache* names = nullptr;  // the transaction's name cache, when it has one
};

// The kind of value a field takes.
bool value_fits_field(const OverrideValue& value, OverrideField field);

std::expected<OverrideValue, sqlite::Error> read_field_value(sqlite::Connection& connection,
                                                             std::int64_t track_id,
                                                             OverrideField field,
                                                             bool explicit_album_artist_only);
// The same reads through statements kept for a whole call.
std::expected<OverrideValue, sqlite::Error> read_field_value(sqlite::StatementCache& statements,
                                                             std::int64_t track_id,
                                                             OverrideField field,
                                                             bool explicit_album_artist_only);

std::expected<void, sqlite::Error> replace_track_artist_role(sqlite::StatementCache& statements,
                                                             EditBatch& batch,
                                                             std::string_view role,
                                                             std::span<const std::string> names,
                                                             std::int64_t track_id);

std::expected<void, sqlite::Error> apply_track_field_edit(sqlite::StatementCache& statements,
                                                          EditBatch& batch, std::int64_t track_id,
                                                          std::span<const FieldEdit> edits);

std::expected<void, sqlite::Error> regroup_edited_album(sqlite::StatementCache& statements,
                                                        EditBatch& batch);

}  // namespace zuno::store::overrides
