// The metadata overrides of a restore: each value read for its field, checked as the metadata
// editor checks it, and applied to its track unless the track already overrides that field;
// the edited tracks' albums are regrouped once, after the last entry.
#include <array>
#include <utility>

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

}  // namespace

std::expected<bool, StoreError> restore_overrides(RestoreContext& context) {
    auto& statements = context.statements;
    overrides::EditBatch batch;
    bool applied_any = false;
    for (const auto& entry : context.doc.overrides) {
        const auto field = override_field_from_text(entry.field);
        if (!field) {
            ++context.report.skipped_other;
            continue;
        }
        const auto value = override_value_from_json(*field, entry.value);
        const auto checked = value ? check_override_value(*field, *value) : std::nullopt;
        if (!checked) {
            ++context.report.skipped_other;
            continue;
        }
        const auto track = matched_track(context.matches, entry.track);
        if (!track) {
            ++context.report.skipped_unmatched;
            continue;
        }
        auto overridden = field_overridden(statements, *track, *field);
        if (!overridden)
            return std::unexpected(restore_read_failed(overridden.error()));
        if (*overridden)
            continue;  // the library's own edit stays
        // The track's search rows are written once, at the end, from its final values.
        if (auto listed = tracks::list_pending_search_rows(statements, *track); !listed)
            return std::unexpected(restore_write_failed(listed.error()));
        const std::array<std::pair<OverrideField, OverrideValue>, 1> edit{{{*field, *checked}}};
        auto applied = overrides::set_metadata_override(statements, batch, *track, edit,
                                                        restored_override_source(entry.source),
                                                        context.clamp(entry.at));
        if (!applied)
            return std::unexpected(restore_write_failed(applied.error()));
        if (*applied) {
            ++context.report.overrides_added;
            applied_any = true;
        }
    }
    if (auto regrouped = overrides::regroup_edited_album(statements, batch); !regrouped)
        return std::unexpected(restore_write_failed(regrouped.error()));
    if (auto written = tracks::write_pending_search_rows(statements); !written)
        return std::unexpected(restore_write_failed(written.error()));
    return applied_any;
}

}  // namespace zuno::store::backup::restore
