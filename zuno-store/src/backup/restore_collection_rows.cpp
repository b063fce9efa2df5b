// The row sections of a restore that add single rows: likes, ratings and labels with their
// links.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "lib/sqlite/rows.hpp"
#include "restore_steps.hpp"
#include "row_batch.hpp"
#include "zuno/store/backup_checks.hpp"

namespace zuno::store::backup::restore {
namespace {

// Passed to `clean_short_text`; an entry whose name that call refuses is skipped whole, with its
// links.
constexpr std::size_t kLabelNameMaxChars = 40;
// Compared with the library's labels and the ones this restore has made, taken together: starting
// from 98, two new names fit and a third is skipped.
constexpr std::int64_t kLabelLimit = 100;
// The first color doubles as the fallback for a color not in this list, so the order matters.
constexpr std::array<std::string_view, 9> kLabelColors = {
    "gray", "red", "orange", "amber", "green", "teal", "blue", "violet", "pink"};

// A like the library already has is left alone, with its own `created_at`, because the insert
// ignores the conflict. The caller has already resolved `id` to a library row.
StepResult insert_restored_like(RestoreContext& context, std::string_view entity, std::int64_t id,
                                std::int64_t at) {
    if (auto inserted = context.statements.run(
            "INSERT OR IGNORE INTO favorites (entity, entity_id, created_at) VALUES (?1, ?2, ?3)",
            entity, id, context.clamp(at));
        !inserted)
        return std::unexpected(restore_write_failed(inserted.error()));
    // An ignored insert changes no row and adds 0, so the report counts new likes only. Read it
    // before another statement runs, as it describes the latest one.
    context.report.likes_added += context.last_changes();
    return {};
}

// The match is exact, so "Red" falls back to "gray". The returned view points into the constant
// table, not into `color`, and stays valid after the entry is gone.
std::string_view restored_label_color(const std::string& color) {
    const auto known = std::find(kLabelColors.begin(), kLabelColors.end(), color);
    return known != kLabelColors.end() ? *known : kLabelColors.front();
}

// The label the entry merges into or creates; none when its name is refused or the label limit
// is reached (counted as other).
std::expected<std::optional<std::int64_t>, StoreError> restored_label_for_entry(
    RestoreContext& context, const LabelEntry& entry, std::int64_t& label_count) {
    const auto name = clean_short_text(entry.name, kLabelNameMaxChars);
    if (!name) {
        ++context.report.skipped_other;
        return std::nullopt;
    }
    // The column's NOCASE collation matches names that differ only in ASCII case.
    auto found = sqlite::optional_row(context.statements, "SELECT id FROM labels WHERE name = ?1",
                                      sqlite::column<std::int64_t>(0), *name);
    if (!found)
        return std::unexpected(restore_read_failed(found.error()));
    // Merging leaves the label's color and position as they are. A second entry with the same name
    // also lands here, finding the row the first one made, so their links end up on one label.
    if (*found)
        return **found;
    // Tested only after the lookup: a library with 100 labels or more still takes links for the
    // names it has.
    if (label_count >= kLabelLimit) {
        ++context.report.skipped_other;
        return std::nullopt;
    }
    // New labels follow the library's, in document order; the entry's own position is not used.
    if (auto inserted = context.statements.run(
            "INSERT INTO labels (name, color, position, created_at) VALUES (?1, ?2,"
            " (SELECT COALESCE(MAX(position) + 1, 0) FROM labels), ?3)",
            *name, restored_label_color(entry.color), context.now_ms);
        !inserted)
        return std::unexpected(restore_write_failed(inserted.error()));
    // The caller's count, carried from entry to entry, so the limit holds without counting the
    // table again.
    ++label_count;
    ++context.report.labels_created;
    // Must be read before the links go in, since each later insert on this connection can change
    // it.
    return context.statements.connection().last_insert_rowid();
}

// The label's links, several to a statement in the document's order; a link the library has
// is ignored.
template <class Resolve>
StepResult link_restored_label(RestoreContext& context, std::string head, std::int64_t label_id,
                               const std::vector<std::uint64_t>& positions, Resolve&& resolve) {
    // `head` is only the start of the statement, up to the column list; the batch supplies the
    // rows.
    RowBatch<std::int64_t, std::int64_t> links(context.statements, std::move(head),
                                               context.label_links_per_insert);
    for (const auto position : positions) {
        const auto id = resolve(context.matches, position);
        if (!id) {
            ++context.report.skipped_unmatched;
            continue;
        }
        // A failure reported here may concern earlier rows of the batch, not just this link.
        if (auto inserted = links.add(label_id, *id); !inserted)
            return std::unexpected(restore_write_failed(inserted.error()));
    }
    // Writes the rows still waiting in the batch; without it the last links of the label would be
    // lost.
    if (auto inserted = links.flush(); !inserted)
        return std::unexpected(restore_write_failed(inserted.error()));
    context.report.label_assignments_added += links.written();
    return {};
}

}  // namespace

// The bound is the time of matching, not `now_ms`. Matching albums again replaces only
// `matches.albums`, so the bound is the same for likes, ratings and plays throughout a restore.
std::int64_t RestoreContext::clamp(std::int64_t time_ms) const {
    return clamp_backup_time(time_ms, matches.matched_at_ms);
}

// `position` comes from the document and may point past the end: with 3 tracks, position 3 gives
// none. The range test must come first, as the second test indexes the vector. Callers count both
// cases as unmatched.
std::optional<std::int64_t> matched_track(const BackupMatches& matches, std::uint64_t position) {
    if (position >= matches.tracks.size() || !matches.tracks[position])
        return std::nullopt;
    return matches.tracks[position]->track_id;
}

std::optional<std::int64_t> matched_album(const BackupMatches& matches, std::uint64_t position) {
    if (position >= matches.albums.size())
        return std::nullopt;
    // The element is itself optional, so an album without a match passes through as none. The
    // overrides section may cause this list to be replaced, so look ids up when needed instead of
    // keeping them.
    return matches.albums[position];
}

StepResult restore_track_and_artist_likes(RestoreContext& context) {
    for (const auto& like : context.doc.likes) {
        std::optional<std::int64_t> id;
        if (like.kind == LikeKind::Track) {
            // A like of this kind that carries no track reference counts as unmatched, just like
            // one whose track was not found.
            id = like.track ? matched_track(context.matches, *like.track) : std::nullopt;
        } else if (like.kind == LikeKind::Artist) {
            id = like.artist ? find_artist_by_name_key(context.matches.artists, *like.artist)
                             : std::nullopt;
        } else {
            // Not counted as skipped here: `restore_album_likes` walks the same list and does its
            // own counting, so an unmatched album would be reported twice.
            continue;  // albums come after the overrides
        }
        if (!id) {
            ++context.report.skipped_unmatched;
            continue;
        }
        if (auto inserted = insert_restored_like(context, like_kind_text(like.kind), *id, like.at);
            !inserted)
            return inserted;
    }
    return {};
}

// Runs after the overrides and any new matching of albums, so that a like can reach an album which
// the regrouping made.
StepResult restore_album_likes(RestoreContext& context) {
    for (const auto& like : context.doc.likes) {
        if (like.kind != LikeKind::Album)
            continue;
        const auto id = like.album ? matched_album(context.matches, *like.album) : std::nullopt;
        if (!id) {
            ++context.report.skipped_unmatched;
            continue;
        }
        if (auto inserted = insert_restored_like(context, "album", *id, like.at); !inserted)
            return inserted;
    }
    return {};
}

StepResult restore_ratings(RestoreContext& context) {
    for (const auto& rating : context.doc.ratings) {
        // Ratings are in half stars, so 10 is five full stars and 11 is refused before any lookup.
        if (rating.half_stars > 10) {
            ++context.report.skipped_other;
            continue;
        }
        const auto track = matched_track(context.matches, rating.track);
        if (!track) {
            ++context.report.skipped_unmatched;
            continue;
        }
        // A track whose rating was cleared keeps a row of 0 half stars: it has no rating, so
        // the backup's one fills it; any other rating it has stays.
        if (auto inserted = context.statements.run(
                "INSERT INTO ratings (track_id, stars, updated_at) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (track_id) DO UPDATE SET stars = excluded.stars, "
                "updated_at = excluded.updated_at WHERE ratings.stars = 0 AND excluded.stars <> 0",
                *track, std::int64_t{rating.half_stars}, context.clamp(rating.at));
            !inserted)
            return std::unexpected(restore_write_failed(inserted.error()));
        // An update held back by its WHERE clause adds 0. With 6 in the library and 8 in the
        // backup, 6 stays and nothing is counted; with 0 in the library, 8 is written and counted
        // once. If two entries reach the same track, the first nonzero one wins.
        context.report.ratings_added += context.last_changes();
    }
    return {};
}

StepResult restore_labels(RestoreContext& context) {
    auto count = sqlite::one_value<std::int64_t>(context.statements, "SELECT COUNT(*) FROM labels",
                                                 "label count");
    if (!count)
        return std::unexpected(restore_read_failed(count.error()));
    // Read once, then raised by `restored_label_for_entry` for each label it creates.
    std::int64_t label_count = *count;
    for (const auto& entry : context.doc.labels) {
        auto label = restored_label_for_entry(context, entry, label_count);
        if (!label)
            return std::unexpected(std::move(label.error()));
        if (!*label)
            continue;  // dropped with its links
        // `matched_track` and `matched_album` share a signature, which lets one function fill both
        // link tables.
        if (auto linked = link_restored_label(
                context, "INSERT OR IGNORE INTO label_tracks (label_id, track_id)", **label,
                entry.tracks, matched_track);
            !linked)
            return linked;
        // Album positions are resolved here, so this section too must follow the overrides.
        if (auto linked = link_restored_label(
                context, "INSERT OR IGNORE INTO label_albums (label_id, album_id)", **label,
                entry.albums, matched_album);
            !linked)
            return linked;
    }
    return {};
}

}  // namespace zuno::store::backup::restore
