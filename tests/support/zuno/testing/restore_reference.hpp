/*
 * Replays two sections of a backup document, overrides and history, against the library one entry
 * at a time. Both steps find the entry's track through context.matches, count what they add or
 * cannot place in context.report, and stop at the first database error. Neither begins or commits
 * a transaction itself, so rows written before an error are the caller's to keep or undo. The
 * table at the end bundles both steps for the restore to run.
 */
#pragma once
// The restore's overrides, history, playlist items and label links as they were first written,
// kept as the reference the faster forms are compared with: every override through the metadata
// editor's path one edit at a time, every play inserted with the statistics trigger run for it
// and every item and link by its own statement. Used by the store's tests and by the restore
// benchmark.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "backup/restore_steps.hpp"
#include "lib/sqlite/rows.hpp"
#include "overrides/override_store.hpp"
#include "tracks/pending_search_rows.hpp"
#include "zuno/store/backup_checks.hpp"
#include "zuno/store/override_check.hpp"
#include "zuno/store/override_value.hpp"

namespace zuno::testing {

namespace restore_steps = store::backup::restore;

// Returns true when at least one edit was applied, false when every entry was skipped, already
// overridden or without effect. The field and value are checked before the track is looked up, so
// an entry with both an unknown field and an unmatched track counts under skipped_other, not
// skipped_unmatched.
inline std::expected<bool, store::StoreError> restore_overrides_one_by_one(
    restore_steps::RestoreContext& context) {
    namespace overrides = store::overrides;
    namespace sqlite = store::sqlite;
    using restore_steps::restore_read_failed;
    using restore_steps::restore_write_failed;
    using store::OverrideField;
    using store::OverrideValue;
    auto& statements = context.statements;
    overrides::EditBatch batch;
    bool applied_any = false;
    for (const auto& entry : context.doc.overrides) {
        const auto field = store::override_field_from_text(entry.field);
        if (!field) {
            ++context.report.skipped_other;
            continue;
        }
        const auto value = store::override_value_from_json(*field, entry.value);
        // The checked value, not the parsed one, is what gets stored; JSON that gives no value for
        // this field ends up in the same skip as a value the check refuses.
        const auto checked = value ? store::check_override_value(*field, *value) : std::nullopt;
        if (!checked) {
            ++context.report.skipped_other;
            continue;
        }
        const auto track = restore_steps::matched_track(context.matches, entry.track);
        if (!track) {
            ++context.report.skipped_unmatched;
            continue;
        }
        // An override already in the library wins over the backup's, and the entry is then passed
        // over without being counted. EXISTS yields one row holding 0 or 1, so a missing override
        // is a 0 and not an empty result.
        auto overridden = sqlite::one_value<std::int64_t>(
            statements,
            "SELECT EXISTS (SELECT 1 FROM metadata_overrides WHERE track_id = ?1 AND field = ?2)",
            "override test", *track, store::override_field_text(*field));
        if (!overridden)
            return std::unexpected(restore_read_failed(overridden.error()));
        if (*overridden != 0)
            continue;
        // Lists the track ahead of its edit; the listed rows are written once, after the loop.
        if (auto listed = store::tracks::list_pending_search_rows(statements, *track); !listed)
            return std::unexpected(restore_write_failed(listed.error()));
        const std::array<std::pair<OverrideField, OverrideValue>, 1> edit{{{*field, *checked}}};
        // Any source text other than "musicbrainz" is stored as a user edit.
        auto applied = overrides::set_metadata_override(statements, batch, *track, edit,
                                                        entry.source == "musicbrainz"
                                                            ? overrides::OverrideSource::Musicbrainz
                                                            : overrides::OverrideSource::User,
                                                        context.clamp(entry.at));
        if (!applied)
            return std::unexpected(restore_write_failed(applied.error()));
        if (*applied) {
            ++context.report.overrides_added;
            applied_any = true;
        }
    }
    // The batch collects over all edits, so this runs once after the last of them and before the
    // search rows are written. Both closing calls also run when nothing was applied.
    if (auto regrouped = overrides::regroup_edited_album(statements, batch); !regrouped)
        return std::unexpected(restore_write_failed(regrouped.error()));
    if (auto written = store::tracks::write_pending_search_rows(statements); !written)
        return std::unexpected(restore_write_failed(written.error()));
    return applied_any;
}

inline restore_steps::StepResult restore_history_one_by_one(
    restore_steps::RestoreContext& context) {
    for (const auto& event : context.doc.history) {
        const auto track = restore_steps::matched_track(context.matches, event.track);
        if (!track) {
            ++context.report.skipped_unmatched;
            continue;
        }
        std::optional<std::string> source_kind;
        // A source longer than 32 bytes is left out, but its play is still inserted. The length is
        // measured before the text is cleaned.
        if (event.source_kind && event.source_kind->size() <= 32)
            source_kind = store::clean_text(*event.source_kind);
        // Brings the time into 0 to one day: -5 becomes 0, and two days become one.
        const std::int64_t played_ms =
            std::clamp<std::int64_t>(event.played_ms, 0, store::kOneDayMs);
        // The duplicate test uses the clamped start, the same value that would be stored. Two
        // entries for one track whose starts clamp to the same moment therefore give one play, the
        // first in the document.
        if (auto inserted = context.statements.run(
                "INSERT INTO play_events (track_id, started_at, played_ms, completed, skipped,"
                " counted, source_kind) SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7 WHERE NOT EXISTS"
                " (SELECT 1 FROM play_events WHERE track_id = ?1 AND started_at = ?2)",
                *track, context.clamp(event.started_at), played_ms,
                std::int64_t{event.completed ? 1 : 0}, std::int64_t{event.skipped ? 1 : 0},
                std::int64_t{event.counted ? 1 : 0}, source_kind);
            !inserted)
            return std::unexpected(restore_steps::restore_write_failed(inserted.error()));
        // Adds 0 when the play was already there, so duplicates show up in no count.
        context.report.history_added += context.last_changes();
    }
    return {};
}

// Playlist items and label links one to a statement, as they were first written.
inline const restore_steps::SectionWriters kRestoreOneByOneWriters{
    restore_overrides_one_by_one, restore_history_one_by_one, 1, 1};

}  // namespace zuno::testing
