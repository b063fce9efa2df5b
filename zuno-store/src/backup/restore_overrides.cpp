// The metadata overrides of a restore: each value read for its field, checked as the metadata
// editor checks it, and applied to its track unless the track already overrides that field;
// the edited tracks' albums are regrouped once, after the last entry.
//
// The fields that are one plain column of the track (title, track and disc number) are decided
// entry by entry in document order and then written set-wise, one statement for their override
// rows and one for their column, as the editor would have written them one edit at a time: with
// the field not overridden yet, the editor's file value is the column as it stands, which no other
// entry of the section changes. The other fields go through the editor's own path.
#include <algorithm>
#include <array>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/sqlite/rows.hpp"
#include "overrides/override_store.hpp"
#include "restore_steps.hpp"
#include "tracks/pending_search_rows.hpp"
#include "zuno/store/override_check.hpp"
#include "zuno/store/override_value.hpp"

namespace zuno::store::backup::restore {
namespace {

// Exactly "musicbrainz" names the online database; any other text is the user's.
overrides::OverrideSource restored_override_source(const std::string& source) {
    return source == "musicbrainz" ? overrides::OverrideSource::Musicbrainz
                                   : overrides::OverrideSource::User;
}

std::expected<bool, sqlite::Error> field_overridden(sqlite::StatementCache& statements,
                                                    std::int64_t track_id, OverrideField field) {
    auto exists = sqlite::one_value<std::int64_t>(
        statements,
        "SELECT EXISTS (SELECT 1 FROM metadata_overrides WHERE track_id = ?1 AND field = ?2)",
        "override test", track_id, override_field_text(field));
    if (!exists)
        return std::unexpected(exists.error());
    return *exists != 0;
}

// The fields written set-wise, with the column each one is.
constexpr std::array<OverrideField, 3> kColumnFields = {
    OverrideField::Title, OverrideField::TrackNo, OverrideField::DiscNo};

bool is_column_field(OverrideField field) {
    return std::find(kColumnFields.begin(), kColumnFields.end(), field) != kColumnFields.end();
}

// Per field: its override rows (track, value, file value, source, time) and the column's new
// value, one JSON array per entry, in document order.
constexpr std::string_view kInsertColumnOverrides =
    "INSERT INTO metadata_overrides (track_id, field, value, tag_value, tag_aux, source,"
    " updated_at) SELECT e.value ->> 0, ?2, e.value ->> 1, e.value ->> 2,"
    " CASE WHEN ?2 = 'title' THEN (SELECT sort_title FROM tracks WHERE id = e.value ->> 0) END,"
    " e.value ->> 3, e.value ->> 4 FROM json_each(?1) e ORDER BY e.key";

std::string_view column_update(OverrideField field) {
    switch (field) {
        case OverrideField::Title:
            return "UPDATE tracks SET title = j.value, sort_title = NULL FROM (SELECT"
                   " e.value ->> 0 AS id, e.value ->> 5 AS value FROM json_each(?1) e) AS j"
                   " WHERE tracks.id = j.id";
        case OverrideField::TrackNo:
            return "UPDATE tracks SET track_no = j.value FROM (SELECT"
                   " e.value ->> 0 AS id, e.value ->> 5 AS value FROM json_each(?1) e) AS j"
                   " WHERE tracks.id = j.id";
        default:
            return "UPDATE tracks SET disc_no = j.value FROM (SELECT"
                   " e.value ->> 0 AS id, e.value ->> 5 AS value FROM json_each(?1) e) AS j"
                   " WHERE tracks.id = j.id";
    }
}

// The columns of the tracks that column fields name, as they stand before the section.
struct TrackColumns {
    OverrideText title;
    OverrideNumber track_no;
    OverrideNumber disc_no;

    OverrideValue value(OverrideField field) const {
        if (field == OverrideField::Title)
            return title;
        return field == OverrideField::TrackNo ? track_no : disc_no;
    }
};

std::expected<std::unordered_map<std::int64_t, TrackColumns>, sqlite::Error> read_track_columns(
    sqlite::StatementCache& statements, const std::set<std::int64_t>& tracks) {
    nlohmann::json ids = nlohmann::json::array();
    for (const auto track : tracks)
        ids.push_back(track);
    std::unordered_map<std::int64_t, TrackColumns> columns;
    auto read = sqlite::visit_rows(
        statements,
        "SELECT id, title, track_no, disc_no FROM tracks WHERE id IN"
        " (SELECT value FROM json_each(?1))",
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto values = sqlite::columns<std::int64_t, std::string, std::optional<std::int64_t>,
                                          std::optional<std::int64_t>>()(row);
            if (!values)
                return std::unexpected(values.error());
            auto& [id, title, track_no, disc_no] = *values;
            columns.emplace(id, TrackColumns{OverrideText{std::move(title)},
                                             OverrideNumber{track_no}, OverrideNumber{disc_no}});
            return {};
        },
        ids.dump());
    if (!read)
        return std::unexpected(read.error());
    return columns;
}

nlohmann::json column_json(const OverrideValue& value) {
    if (const auto* text = std::get_if<OverrideText>(&value))
        return text->value;
    const auto& number = std::get<OverrideNumber>(value).value;
    return number ? nlohmann::json(*number) : nlohmann::json(nullptr);
}

// What the entries of the column fields write, per field.
class ColumnEdits {
  public:
    void add(OverrideField field, std::int64_t track, const OverrideValue& value,
             const OverrideValue& file_value, overrides::OverrideSource source, std::int64_t at) {
        rows_[index(field)].push_back(nlohmann::json::array(
            {track, override_value_json_text(value), override_value_json_text(file_value),
             overrides::override_source_text(source), at, column_json(value)}));
        applied_.insert({track, field});
    }
    bool applied(std::int64_t track, OverrideField field) const {
        return applied_.contains({track, field});
    }

    std::expected<void, sqlite::Error> write(sqlite::StatementCache& statements) const {
        for (const auto field : kColumnFields) {
            const auto& rows = rows_[index(field)];
            if (rows.empty())
                continue;
            const auto text = rows.dump();
            if (auto done =
                    statements.run(kInsertColumnOverrides, text, override_field_text(field));
                !done)
                return done;
            if (auto done = statements.run(column_update(field), text); !done)
                return done;
        }
        return {};
    }

  private:
    static std::size_t index(OverrideField field) {
        return static_cast<std::size_t>(
            std::find(kColumnFields.begin(), kColumnFields.end(), field) - kColumnFields.begin());
    }
    std::array<nlohmann::json, kColumnFields.size()> rows_{
        nlohmann::json::array(), nlohmann::json::array(), nlohmann::json::array()};
    std::set<std::pair<std::int64_t, OverrideField>> applied_;
};

// An entry whose field and value pass the editor's checks, and whose track is matched.
struct CheckedEntry {
    const OverrideEntry* entry = nullptr;
    OverrideField field{};
    OverrideValue value;
    std::int64_t track = 0;
};

std::vector<CheckedEntry> checked_entries(RestoreContext& context) {
    std::vector<CheckedEntry> checked;
    for (const auto& entry : context.doc.overrides) {
        const auto field = override_field_from_text(entry.field);
        if (!field) {
            ++context.report.skipped_other;
            continue;
        }
        const auto value = override_value_from_json(*field, entry.value);
        auto valid = value ? check_override_value(*field, *value) : std::nullopt;
        if (!valid) {
            ++context.report.skipped_other;
            continue;
        }
        const auto track = matched_track(context.matches, entry.track);
        if (!track) {
            ++context.report.skipped_unmatched;
            continue;
        }
        checked.push_back({&entry, *field, std::move(*valid), *track});
    }
    return checked;
}

}  // namespace

std::expected<bool, StoreError> restore_overrides(RestoreContext& context) {
    auto& statements = context.statements;
    const auto entries = checked_entries(context);
    std::set<std::int64_t> column_tracks;
    for (const auto& checked : entries) {
        if (is_column_field(checked.field))
            column_tracks.insert(checked.track);
    }
    auto columns = read_track_columns(statements, column_tracks);
    if (!columns)
        return std::unexpected(restore_read_failed(columns.error()));
    overrides::EditBatch batch;
    ColumnEdits column_edits;
    bool applied_any = false;
    for (const auto& [entry, field, value, track] : entries) {
        auto overridden = field_overridden(statements, track, field);
        if (!overridden)
            return std::unexpected(restore_read_failed(overridden.error()));
        if (*overridden || column_edits.applied(track, field))
            continue;  // the library's own edit, or the document's first, stays
        // The track's search rows are written once, at the end, from its final values.
        if (auto listed = tracks::list_pending_search_rows(statements, track); !listed)
            return std::unexpected(restore_write_failed(listed.error()));
        const auto source = restored_override_source(entry->source);
        if (is_column_field(field)) {
            const auto found = columns->find(track);
            if (found == columns->end())
                continue;  // no row: the editor applies nothing
            const auto current = found->second.value(field);
            if (override_values_equivalent(value, current, field))
                continue;  // what the file says already
            column_edits.add(field, track, value, current, source, context.clamp(entry->at));
            ++context.report.overrides_added;
            applied_any = true;
            continue;
        }
        const std::array<std::pair<OverrideField, OverrideValue>, 1> edit{{{field, value}}};
        auto applied = overrides::set_metadata_override(statements, batch, track, edit, source,
                                                        context.clamp(entry->at));
        if (!applied)
            return std::unexpected(restore_write_failed(applied.error()));
        if (*applied) {
            ++context.report.overrides_added;
            applied_any = true;
        }
    }
    if (auto written = column_edits.write(statements); !written)
        return std::unexpected(restore_write_failed(written.error()));
    if (auto regrouped = overrides::regroup_edited_album(statements, batch); !regrouped)
        return std::unexpected(restore_write_failed(regrouped.error()));
    if (auto written = tracks::write_pending_search_rows(statements); !written)
        return std::unexpected(restore_write_failed(written.error()));
    return applied_any;
}

}  // namespace zuno::store::backup::restore
