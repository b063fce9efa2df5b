/*
 * Builds the details of one track from its stored row, its play statistics and its lyrics sources.
 * Most texts go through details_text, which cleans them within kDetailsTextBudget, while the
 * comment and the path have their own clean-up and numbers are copied as they are. It reads no
 * store and has no error result, so the caller must have loaded everything first.
 */
#include "zuno/core/catalog/track_details.hpp"

#include "zuno/domain/text/clean_display_text.hpp"
#include "zuno/domain/text/comment_text.hpp"
#include "zuno/domain/text/display_file_path.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::core::catalog {
namespace {

std::string details_text(std::string text) {
    return domain::clean_display_text(std::move(text), kDetailsTextBudget);
}

// An absent text stays absent, and a present one stays present even if cleaning leaves it empty.
// The inner call passes a plain string, so it picks the overload above and does not recurse.
std::optional<std::string> details_text(std::optional<std::string> text) {
    if (!text) {
        return std::nullopt;
    }
    return details_text(std::move(*text));
}

// Blankness is tested after cleaning, so a comment of only spaces, or one that cleaning empties,
// is reported as absent. The trim serves that test alone: the returned comment keeps its outer
// white space.
std::optional<std::string> comment_text(const std::optional<std::string>& comment) {
    if (!comment) {
        return std::nullopt;
    }
    auto cleaned = domain::text::clean_comment_text(*comment);
    if (domain::text::trim_white_space(cleaned).empty()) {
        return std::nullopt;
    }
    return cleaned;
}

}  // namespace

domain::TrackDetailsDto build_track_details(store::TrackDetailsRow row,
                                            const store::TrackPlayStats& stats,
                                            std::vector<std::string> lyrics_sources) {
    // A reference into `row`, so the moves below empty the row's own strings; a field must not be
    // read again after its move.
    auto& record = row.record;
    domain::TrackDetailsDto dto;
    dto.id = record.id;
    dto.title = details_text(std::move(record.title));
    dto.artist = details_text(std::move(record.artist));
    dto.album = details_text(std::move(record.album));
    dto.album_artist = details_text(std::move(record.album_artist));
    dto.composer = details_text(std::move(record.composer));
    dto.genre = details_text(std::move(record.genre));
    dto.year = record.year;
    dto.date_text = details_text(std::move(row.date_text));
    dto.track_num = record.track_no;
    dto.track_total = record.track_total;
    dto.disc_num = record.disc_no;
    dto.disc_total = record.disc_total;
    dto.bpm = row.bpm;
    dto.compilation = row.compilation;
    dto.isrc = details_text(std::move(row.isrc));
    dto.comment = comment_text(record.comment);
    dto.duration_ms = record.duration_ms;
    dto.cover_hash = std::move(record.cover_hash);
    dto.added_at = record.added_at_ms;
    dto.path = domain::text::display_file_path(record.path);
    dto.unavailable = row.unavailable;
    dto.technical.container = details_text(std::move(row.container));
    dto.technical.codec = details_text(std::move(row.codec));
    dto.technical.bitrate_kbps = row.bitrate_kbps;
    dto.technical.sample_rate_hz = row.sample_rate_hz;
    dto.technical.bit_depth = row.bit_depth;
    dto.technical.channels = row.channels;
    dto.technical.size_bytes = record.size_bytes;
    dto.technical.replay_gain = {row.rg_track_gain_db, row.rg_track_peak, row.rg_album_gain_db,
                                 row.rg_album_peak};
    dto.stats = {stats.play_count, stats.skip_count, stats.total_played_ms, stats.first_played_at,
                 stats.last_played_at};
    dto.lyrics_sources = std::move(lyrics_sources);
    // Only whether there is an id is passed on, not the id. An absent or blank id gives false, and
    // the first test guards the dereference.
    dto.has_musicbrainz_id =
        row.mb_recording_id && !domain::text::trim_white_space(*row.mb_recording_id).empty();
    return dto;
}

}  // namespace zuno::core::catalog
