// The edit commands' transactions and the edit dialog's field states, over the override rows.
#include "zuno/store/metadata_edits.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/statement_cache.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"
#include "overrides/override_store.hpp"
#include "tracks/pending_search_rows.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kOverridesWriteFailed = "DB_OVERRIDES_WRITE_FAILED";
// One slot per editable field. summarize_metadata_fields fills its per-field arrays by index and
// casts each index to an OverrideField, so the enum's values have to run from 0 to 8 in the same
// order as the states.
constexpr std::size_t kEditFieldCount = 9;

// The part of an override row that undoing an edit needs: tag_value is the file's value as JSON
// text, and tag_aux is the file's sort title for a Title edit, null when there is none.
struct StoredOverrideRow {
    std::string field;
    std::string tag_value;
    std::optional<std::string> tag_aux;
};

// Collects the rows into a vector before returning, so revert_track_edits can delete from the same
// table while it walks them. A track without overrides gives an empty vector, not an error.
std::expected<std::vector<StoredOverrideRow>, sqlite::Error> stored_override_rows(
    sqlite::StatementCache& statements, std::int64_t track_id) {
    return sqlite::collect_rows(
        statements, "SELECT field, tag_value, tag_aux FROM metadata_overrides WHERE track_id = ?1",
        [](const sqlite::Statement& row) -> std::expected<StoredOverrideRow, sqlite::Error> {
            // The types follow the column order of the SELECT, so the two have to change together;
            // only tag_aux is read as nullable.
            auto values =
                sqlite::columns<std::string, std::string, std::optional<std::string>>()(row);
            if (!values)
                return std::unexpected(values.error());
            auto& [field, tag_value, tag_aux] = *values;
            return StoredOverrideRow{std::move(field), std::move(tag_value), std::move(tag_aux)};
        },
        track_id);
}

// No list means every field, whereas an empty list matches none, so a clear with an empty span
// reverts nothing.
bool field_listed(std::optional<std::span<const OverrideField>> fields, OverrideField field) {
    return !fields || std::find(fields->begin(), fields->end(), field) != fields->end();
}

// Reverts the track's listed edits; true when at least one file value was put back.
std::expected<bool, sqlite::Error> revert_track_edits(
    sqlite::StatementCache& statements, overrides::EditBatch& batch, std::int64_t track_id,
    std::optional<std::span<const OverrideField>> fields) {
    auto rows = stored_override_rows(statements, track_id);
    if (!rows)
        return std::unexpected(rows.error());
    std::vector<overrides::FieldEdit> reverts;
    for (auto& row : *rows) {
        // A row whose field text is unknown stays in the table, just like a row whose field was
        // not asked for.
        const auto field = override_field_from_text(row.field);
        if (!field || !field_listed(fields, *field))
            continue;
        if (auto deleted =
                statements.run("DELETE FROM metadata_overrides WHERE track_id = ?1 AND field = ?2",
                               track_id, override_field_text(*field));
            !deleted)
            return std::unexpected(deleted.error());
        // A kept file value that cannot be read costs only this field: the row stays deleted
        // and the track keeps the value it shows.
        auto file_value = overrides::read_value_text(*field, row.tag_value);
        if (!file_value)
            continue;
        reverts.push_back({std::move(row.tag_aux), std::move(*file_value), *field});
    }
    // Also reached when rows were deleted but none of their file values could be read; the track
    // then does not count as changed.
    if (reverts.empty())
        return false;
    if (auto applied = overrides::apply_track_field_edit(statements, batch, track_id, reverts);
        !applied)
        return std::unexpected(applied.error());
    return true;
}

// The value every entry shares exactly, or none (also for no entries).
template <class Pick>
std::optional<OverrideValue> shared_value(const std::vector<overrides::FieldState>& states,
                                          Pick&& pick) {
    if (states.empty())
        return std::nullopt;
    // Every entry is compared with the first: years 1999, 1999 and 2001 give none, while 1999
    // three times gives 1999.
    const OverrideValue& first = pick(states.front());
    for (const auto& state : states) {
        if (!(pick(state) == first))
            return std::nullopt;
    }
    return first;
}

}  // namespace

// Writes the same edits to each track inside one write transaction. The result counts tracks for
// which set_metadata_override applied something, not fields: two fields changed on three tracks
// give 3, and a track that already shows the values adds nothing.
std::expected<std::uint32_t, StoreError> set_metadata_edits(
    const Store& store, std::span<const std::int64_t> ids,
    std::span<const std::pair<OverrideField, OverrideValue>> edits) {
    const std::vector<std::int64_t> tracks = unique_track_ids(ids);
    return ops::write_transaction(
        store, kOverridesWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::uint32_t, sqlite::Error> {
            // Read once, so the rows written by one command carry the same updated_at.
            const std::int64_t now_ms = ops::now_unix_ms();
            sqlite::StatementCache statements(connection);
            // Shared by all tracks of the command: their album changes wait in it until
            // regroup_edited_album takes them out after the loop.
            overrides::EditBatch batch;
            std::uint32_t changed = 0;
            for (const auto track : tracks) {
                // Has to come before the edit, while the track still holds its old values.
                if (auto listed = tracks::list_pending_search_rows(statements, track); !listed)
                    return std::unexpected(listed.error());
                auto applied = overrides::set_metadata_override(
                    statements, batch, track, edits, overrides::OverrideSource::User, now_ms);
                if (!applied)
                    return std::unexpected(applied.error());
                changed += *applied ? 1 : 0;
            }
            if (auto regrouped = overrides::regroup_edited_album(statements, batch); !regrouped)
                return std::unexpected(regrouped.error());
            // Has to follow the regroup, which can still change the album a track belongs to.
            if (auto written = tracks::write_pending_search_rows(statements); !written)
                return std::unexpected(written.error());
            return changed;
        });
}

// Runs the same sequence as set_metadata_edits with a revert in place of the edit, so the order of
// listing, reverting, regrouping and writing matters here too.
std::expected<std::uint32_t, StoreError> clear_metadata_edits(
    const Store& store, std::span<const std::int64_t> ids,
    std::optional<std::span<const OverrideField>> fields) {
    const std::vector<std::int64_t> tracks = unique_track_ids(ids);
    return ops::write_transaction(
        store, kOverridesWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::uint32_t, sqlite::Error> {
            sqlite::StatementCache statements(connection);
            overrides::EditBatch batch;
            std::uint32_t changed = 0;
            for (const auto track : tracks) {
                if (auto listed = tracks::list_pending_search_rows(statements, track); !listed)
                    return std::unexpected(listed.error());
                auto reverted = revert_track_edits(statements, batch, track, fields);
                if (!reverted)
                    return std::unexpected(reverted.error());
                changed += *reverted ? 1 : 0;
            }
            if (auto regrouped = overrides::regroup_edited_album(statements, batch); !regrouped)
                return std::unexpected(regrouped.error());
            if (auto written = tracks::write_pending_search_rows(statements); !written)
                return std::unexpected(written.error());
            return changed;
        });
}

// Summarises each field over the given tracks: the shown value and the file's value where the
// tracks agree, and how many have the field edited. If two tracks show the same year but only one
// was edited to it, value is set and overridden is 1.
std::expected<std::array<MetadataFieldSummary, 9>, StoreError> summarize_metadata_fields(
    const Store& store, std::span<const std::int64_t> ids) {
    return ops::read(
        store, "DB_OVERRIDES_READ_FAILED",
        [&](sqlite::Connection& connection)
            -> std::expected<std::array<MetadataFieldSummary, 9>, sqlite::Error> {
            sqlite::StatementCache statements(connection);
            std::array<std::vector<overrides::FieldState>, kEditFieldCount> states;
            for (const auto id : ids) {
                auto track = overrides::read_track_field_states(statements, id);
                if (!track)
                    return std::unexpected(track.error());
                // An id without a track row adds to no field, so it neither breaks agreement nor
                // counts. If no id has a row, every value is empty and every count is 0.
                if (!*track)
                    continue;
                for (std::size_t f = 0; f < kEditFieldCount; ++f)
                    states[f].push_back(std::move((**track)[f]));
            }
            std::array<MetadataFieldSummary, 9> summaries;
            for (std::size_t f = 0; f < kEditFieldCount; ++f) {
                auto& summary = summaries[f];
                summary.field = static_cast<OverrideField>(f);
                summary.value = shared_value(
                    states[f], [](const overrides::FieldState& s) -> const OverrideValue& {
                        return s.current;
                    });
                summary.tag = shared_value(
                    states[f],
                    [](const overrides::FieldState& s) -> const OverrideValue& { return s.tag; });
                const auto edited =
                    std::count_if(states[f].begin(), states[f].end(),
                                  [](const overrides::FieldState& s) { return s.overridden; });
                // The minimum is taken in 64 bits before the cast, so a larger count stops at the
                // maximum instead of wrapping.
                summary.overridden = static_cast<std::uint32_t>(
                    std::min<std::int64_t>(edited, std::numeric_limits<std::uint32_t>::max()));
            }
            return summaries;
        });
}

}  // namespace zuno::store
