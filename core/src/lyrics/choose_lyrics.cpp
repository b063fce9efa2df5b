#include "zuno/core/lyrics/choose_lyrics.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace zuno::core::lyrics {

namespace {

using domain::LyricsSource;

// The rank of a row, 0 first: the user's text, then timed sidecar, embedded and online texts,
// then plain ones in the same order of sources.
std::size_t lyrics_rank(const store::StoredLyricsRow& row) {
    static constexpr std::array<LyricsSource, 3> kFileAndOnline = {
        LyricsSource::Sidecar, LyricsSource::Embedded, LyricsSource::Online};
    if (row.source == LyricsSource::User) {
        return 0;
    }
    const auto at = static_cast<std::size_t>(
        std::find(kFileAndOnline.begin(), kFileAndOnline.end(), row.source) -
        kFileAndOnline.begin());
    const bool timed = row.kind != store::StoredLyricsKind::Plain;
    return 1 + at + (timed ? 0 : kFileAndOnline.size());
}

}  // namespace

zuno::lyrics::LyricsKind lyrics_kind_of(store::StoredLyricsKind kind) {
    switch (kind) {
        case store::StoredLyricsKind::Synced:
            return zuno::lyrics::LyricsKind::Synced;
        case store::StoredLyricsKind::Word:
            return zuno::lyrics::LyricsKind::Word;
        case store::StoredLyricsKind::Plain:
            break;
    }
    return zuno::lyrics::LyricsKind::Plain;
}

LyricsChoice choose_lyrics(std::vector<store::StoredLyricsRow> rows,
                           std::optional<LyricsSource> requested) {
    // A stable sort by rank keeps list order within a rank (a track has one row per source, so
    // there are no ties to keep).
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return lyrics_rank(a) < lyrics_rank(b); });
    if (requested) {
        const auto wanted = std::find_if(rows.begin(), rows.end(),
                                         [&](const auto& row) { return row.source == *requested; });
        if (wanted != rows.end()) {
            std::rotate(rows.begin(), wanted, std::next(wanted));
        }
    }
    LyricsChoice choice;
    choice.alternatives.reserve(rows.size());
    for (const auto& row : rows) {
        choice.alternatives.push_back({row.source, lyrics_kind_of(row.kind)});
    }
    if (!rows.empty()) {
        choice.chosen = std::move(rows.front());
    }
    return choice;
}

}  // namespace zuno::core::lyrics
