/*
 * Builds the lyrics answer for a track. load_track_lyrics looks the track up, lists its stored
 * rows and hands them to track_lyrics_of, which picks one, parses it and lists the alternatives.
 * Lookup and store failures come back as errors, while a failure in choosing or parsing is logged
 * and gives an empty answer.
 */
#include "zuno/core/lyrics/track_lyrics.hpp"

#include <utility>

#include "zuno/core/catalog/track_lookups.hpp"
#include "zuno/core/lyrics/choose_lyrics.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/lyrics/parse.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::core::lyrics {

zuno::lyrics::TrackLyrics track_lyrics_of(std::vector<store::StoredLyricsRow> rows,
                                          std::optional<domain::LyricsSource> requested,
                                          LyricsParser parse) {
    auto shown = domain::run_contained([&] {
        LyricsChoice choice = choose_lyrics(std::move(rows), requested);
        zuno::lyrics::TrackLyrics answer;
        // Without any rows the answer keeps its default lyrics and gets an empty list of
        // alternatives.
        if (choice.chosen) {
            answer.lyrics = parse(choice.chosen->content);
            answer.source = choice.chosen->source;
            answer.offset_ms = choice.chosen->offset_ms;
        }
        answer.alternatives = std::move(choice.alternatives);
        return answer;
    });
    if (!shown) {
        domain::log::warn(kLyricsLogTarget, "The lyrics of a track could not be read; none shown",
                          {{"error", shown.error().message}});
        // The alternatives go too, even when only the parsing failed.
        return {};
    }
    return std::move(*shown);
}

zuno::lyrics::TrackLyrics track_lyrics_of(std::vector<store::StoredLyricsRow> rows,
                                          std::optional<domain::LyricsSource> requested) {
    return track_lyrics_of(std::move(rows), requested, &zuno::lyrics::parse_lrc);
}

std::expected<zuno::lyrics::TrackLyrics, domain::AppError> load_track_lyrics(
    const catalog::CatalogStore& catalog, std::int64_t track_id,
    std::optional<domain::LyricsSource> requested) {
    // The track itself is not used; the lookup is there so that its error is returned before the
    // rows are read.
    if (auto track = catalog::find_track_by_id(catalog, track_id); !track) {
        return std::unexpected(std::move(track.error()));
    }
    auto rows = store::list_stored_lyrics(catalog.store, track_id);
    if (!rows) {
        return std::unexpected(store::store_error_to_app_error(std::move(rows.error())));
    }
    return track_lyrics_of(std::move(*rows), requested);
}

}  // namespace zuno::core::lyrics
