/*
 * Keeps the file's own value next to each edited one, so that an edit can be undone and can
 * outlive a rescan. set_metadata_override compares new values with the field states, writes the
 * override rows and hands the resulting edits to apply_track_field_edit for the catalogue. reapply
 * starts from freshly read tags instead: it renews the stored file values and lays the edits over
 * the catalogue again. It also regroups albums itself, whereas callers of set_metadata_override do
 * that once for their shared batch. Errors are returned midway without undoing earlier writes,
 * which is left to the caller's transaction.
 */
#include "overrides/override_store.hpp"

#include <nlohmann/json.hpp>

#include "catalog/grouping_keys.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store::overrides {

namespace {

template <class T>
using Result = std::expected<T, sqlite::Error>;

// Names that are blank after trimming are dropped, so {" Ann ", "  "} becomes {"Ann"}. The
// fallback counts only when the list itself is empty; a list of nothing but blanks gives an empty
// result and does not fall back.
std::vector<std::string> trimmed_names(const std::vector<std::string>& list,
                                       const std::optional<std::string>& fallback) {
    std::vector<std::string> out;
    auto add = [&](std::string_view name) {
        auto t = domain::text::trim_white_space(name);
        if (!t.empty())
            out.emplace_back(t);
    };
    if (list.empty()) {
        if (fallback)
            add(*fallback);
    } else {
        for (const auto& n : list)
            add(n);
    }
    return out;
}

}  // namespace

std::string_view override_source_text(OverrideSource source) {
    return source == OverrideSource::User ? "user" : "musicbrainz";
}

// The false argument turns off exceptions in the parser: malformed text comes back as a discarded
// value and ends as nullopt, so one bad row cannot throw through the callers.
std::optional<OverrideValue> read_value_text(OverrideField field, const std::string& text) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return override_value_from_json(field, json);
}

namespace {

// SELECT EXISTS yields one row whether or not the track is there, so a missing track is the value
// 0 and not the "no row" error. The template serves both a plain connection and a statement cache.
template <class Source>
Result<bool> track_exists_in(Source& connection, std::int64_t track_id) {
    auto exists = sqlite::one_value<std::int64_t>(
        connection, "SELECT EXISTS (SELECT 1 FROM tracks WHERE id = ?1)", "no row", track_id);
    if (!exists)
        return std::unexpected(exists.error());
    return *exists != 0;
}

// The current value is read from the catalogue, never from the override row. Only the file's value
// has two sources: the row's tag_value when it can be read, and otherwise the catalogue itself,
// which holds the file's values as long as nothing is edited.
template <class Source>
Result<FieldState> read_field_state_in(Source& connection, std::int64_t track_id,
                                       OverrideField field) {
    auto current = read_field_value(connection, track_id, field, false);
    if (!current)
        return std::unexpected(current.error());
    auto tag_text = sqlite::optional_row(
        connection,
        "SELECT value, tag_value FROM metadata_overrides WHERE track_id = ?1 AND field = ?2",
        sqlite::column<std::string>(1), track_id, override_field_text(field));
    if (!tag_text)
        return std::unexpected(tag_text.error());
    if (*tag_text) {
        // A tag_value that cannot be read for this field falls through, and the field is then
        // reported as not overridden although its row exists.
        if (auto tag = read_value_text(field, **tag_text))
            return FieldState{std::move(*current), std::move(*tag), true};
    }
    // The last argument asks for an explicit album artist only. If the album is credited to "Ann"
    // but the track has no album_artist entry of its own, current is "Ann" while tag is empty.
    auto tag = read_field_value(connection, track_id, field, true);
    if (!tag)
        return std::unexpected(tag.error());
    return FieldState{std::move(*current), std::move(*tag), false};
}

}  // namespace

Result<bool> track_exists(sqlite::Connection& connection, std::int64_t track_id) {
    return track_exists_in(connection, track_id);
}

Result<bool> track_exists(sqlite::StatementCache& statements, std::int64_t track_id) {
    return track_exists_in(statements, track_id);
}

Result<FieldState> read_field_state(sqlite::Connection& connection, std::int64_t track_id,
                                    OverrideField field) {
    return read_field_state_in(connection, track_id, field);
}

Result<FieldState> read_field_state(sqlite::StatementCache& statements, std::int64_t track_id,
                                    OverrideField field) {
    return read_field_state_in(statements, track_id, field);
}

// A missing row and a row with a null tag_aux both come back as nullopt, so callers that need to
// tell them apart have to check FieldState::overridden first.
Result<std::optional<std::string>> read_override_tag_aux(sqlite::StatementCache& statements,
                                                         std::int64_t track_id,
                                                         OverrideField field) {
    auto aux = sqlite::optional_row(
        statements, "SELECT tag_aux FROM metadata_overrides WHERE track_id = ?1 AND field = ?2",
        sqlite::column<std::optional<std::string>>(0), track_id, override_field_text(field));
    if (!aux)
        return std::unexpected(aux.error());
    return aux->value_or(std::nullopt);
}

// Sorts each value into one of three cases: already shown as an edit, equal to the file's value,
// or a new edit. The override rows are written inside the loop, while the catalogue changes are
// gathered in edits and applied in one call at the end. Album regrouping stays pending in the
// batch for the caller.
Result<bool> set_metadata_override(sqlite::StatementCache& statements, EditBatch& batch,
                                   std::int64_t track_id,
                                   std::span<const std::pair<OverrideField, OverrideValue>> values,
                                   OverrideSource source, std::int64_t now_ms) {
    // Every field's state read at once: the loop writes only override rows, each of its own
    // field, so each state is what a read just before its field would give. A field given twice
    // reads its state again, after its first value was written.
    auto states = read_track_field_states(statements, track_id);
    if (!states)
        return std::unexpected(states.error());
    // A track without a row is reported as unchanged rather than as an error, and no override row
    // is written for it.
    if (!*states)
        return false;
    std::array<bool, 9> seen{};
    std::vector<FieldEdit> edits;
    for (const auto& [field, value] : values) {
        const auto index = static_cast<std::size_t>(field);
        if (seen[index]) {
            auto again = read_field_state(statements, track_id, field);
            if (!again)
                return std::unexpected(again.error());
            (**states)[index] = std::move(*again);
        }
        seen[index] = true;
        const FieldState* state = &(**states)[index];
        const auto field_text = override_field_text(field);
        // The edit is already in place, so only its source is updated: a value first set from one
        // source can pass to another. The catalogue and updated_at stay as they are, and the track
        // does not count as changed for this field.
        if (state->overridden && override_values_equivalent(value, state->current, field)) {
            if (auto done = statements.run("UPDATE metadata_overrides SET source = ?1 WHERE "
                                           "track_id = ?2 AND field = ?3",
                                           override_source_text(source), track_id, field_text);
                !done)
                return std::unexpected(done.error());
            continue;
        }
        // Setting a field back to the file's value removes the edit instead of storing one. With
        // "Foo" in the file and "Bar" shown, setting "Foo" deletes the row and puts "Foo" back; if
        // the field was never edited, nothing is written.
        if (override_values_equivalent(value, state->tag, field)) {
            if (state->overridden) {
                // The saved sort title lives in the row, so it has to be read before the DELETE to
                // travel along with the revert.
                auto sort = read_override_tag_aux(statements, track_id, field);
                if (!sort)
                    return std::unexpected(sort.error());
                if (auto done = statements.run(
                        "DELETE FROM metadata_overrides WHERE track_id = ?1 AND field = ?2",
                        track_id, field_text);
                    !done)
                    return std::unexpected(done.error());
                edits.push_back({std::move(*sort), value, field});
            }
            continue;
        }
        // What goes into tag_aux. An existing row passes on its stored text; a first Title edit
        // takes sort_title from the track now, before the edit reaches the catalogue. Other fields
        // store null.
        std::optional<std::string> aux;
        if (state->overridden) {
            auto stored = read_override_tag_aux(statements, track_id, field);
            if (!stored)
                return std::unexpected(stored.error());
            aux = std::move(*stored);
        } else if (field == OverrideField::Title) {
            auto sort = sqlite::one_value<std::optional<std::string>>(
                statements, "SELECT sort_title FROM tracks WHERE id = ?1", "no row", track_id);
            if (!sort)
                return std::unexpected(sort.error());
            aux = std::move(*sort);
        }
        using sqlite::named;
        // On conflict tag_value and tag_aux are left out of the update on purpose, so the file's
        // value survives repeated edits: with "A" in the file, editing to "B" and then "C" leaves
        // value "C" and tag_value still "A".
        if (auto done = statements.run_named(
                "INSERT INTO metadata_overrides (track_id, field, value, tag_value, tag_aux, "
                "source, updated_at)\n VALUES (:track_id, :field, :value, :tag_value, :tag_aux, "
                ":source, :updated_at)\n"
                " ON CONFLICT(track_id, field) DO UPDATE SET value = excluded.value,\n"
                "  source = excluded.source, updated_at = excluded.updated_at",
                named("track_id", track_id), named("field", field_text),
                named("value", override_value_json_text(value)),
                named("tag_value", override_value_json_text(state->tag)), named("tag_aux", aux),
                named("source", override_source_text(source)), named("updated_at", now_ms));
            !done)
            return std::unexpected(done.error());
        edits.push_back({std::nullopt, value, field});
    }
    if (edits.empty())
        return false;
    if (auto applied = apply_track_field_edit(statements, batch, track_id, edits); !applied)
        return std::unexpected(applied.error());
    return true;
}

// Brings raw tags into the form that override rows store, so the result can be compared with
// edited values. An absent album artist becomes empty text, and absent numbers stay empty rather
// than turning into 0.
OverrideValue file_field_value(OverrideField field, const FileTags& tags) {
    namespace text = domain::text;
    switch (field) {
        case OverrideField::Title:
            return OverrideText{std::string(text::trim_white_space(tags.title))};
        case OverrideField::Artists:
            return OverrideList{trimmed_names(tags.artists, tags.artist)};
        case OverrideField::Album:
            return OverrideText{catalog::album_group_key(tags.album)};
        case OverrideField::AlbumArtist:
            return OverrideText{
                tags.album_artist ? std::string(text::trim_white_space(*tags.album_artist)) : ""};
        case OverrideField::Year:
            return OverrideNumber{tags.year};
        case OverrideField::Genres:
            return OverrideList{
                trimmed_names(tags.genres, tags.genre_text.value_or(std::string{}))};
        case OverrideField::TrackNo:
            return OverrideNumber{tags.track_no};
        case OverrideField::DiscNo:
            return OverrideNumber{tags.disc_no};
        case OverrideField::Compilation:
            return OverrideFlag{tags.compilation};
    }
    return OverrideFlag{};
}

// With a year of 2001 edited over 1998 and a file that now says 1999, the row ends up with
// tag_value 1999 and value 2001, and the catalogue shows 2001 again. A later clear would then
// restore 1999.
Result<bool> reapply(sqlite::StatementCache& statements, std::int64_t track_id,
                     const FileTags& tags, catalog::NameCache* names) {
    auto rows = sqlite::collect_rows(
        statements, "SELECT field, value FROM metadata_overrides WHERE track_id = ?1",
        [](const sqlite::Statement& row) -> Result<std::pair<std::string, std::string>> {
            auto field = row.text_at(0);
            if (!field)
                return std::unexpected(field.error());
            auto value = row.text_at(1);
            if (!value)
                return std::unexpected(value.error());
            return std::pair{std::move(*field), std::move(*value)};
        },
        track_id);
    if (!rows)
        return std::unexpected(rows.error());
    if (rows->empty())
        return false;
    std::vector<FieldEdit> edits;
    for (const auto& [field_text, value_text] : *rows) {
        auto field = override_field_from_text(field_text);
        // A row with an unknown field or an unreadable value is passed over untouched: its
        // tag_value is not renewed and it puts nothing over the scanned tags.
        if (!field)
            continue;
        auto value = read_value_text(*field, value_text);
        if (!value)
            continue;
        const OverrideValue tag = file_field_value(*field, tags);
        std::optional<std::string> aux;
        // Only a title has a sort text; for the other fields the UPDATE below writes null.
        if (*field == OverrideField::Title)
            aux = tags.sort_title;
        if (auto done = statements.run("UPDATE metadata_overrides SET tag_value = ?1, tag_aux = "
                                       "?2 WHERE track_id = ?3 AND field = ?4",
                                       override_value_json_text(tag), aux, track_id, field_text);
            !done)
            return std::unexpected(done.error());
        edits.push_back({std::nullopt, std::move(*value), *field});
    }
    // The batch covers this one track, so its album is regrouped right away instead of being left
    // to the caller. names is merely passed through and may be null.
    EditBatch batch;
    batch.names = names;
    if (auto applied = apply_track_field_edit(statements, batch, track_id, edits); !applied)
        return std::unexpected(applied.error());
    if (auto regrouped = regroup_edited_album(statements, batch); !regrouped)
        return std::unexpected(regrouped.error());
    return true;
}

}  // namespace zuno::store::overrides
