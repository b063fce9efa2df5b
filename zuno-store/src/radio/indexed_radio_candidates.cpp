/*
 * Finds radio candidates from the profile's side: each profile key that the index knows adds one
 * entry per track place holding it. The entries are sorted by place, and each run of equal places
 * is rebuilt into one candidate and weighed. Such a candidate carries just the keys it shares with
 * the profile, which is enough because radio_similarity scores an unshared key as 0.
 */
#include "radio/indexed_radio_candidates.hpp"

#include <algorithm>

namespace zuno::store::radio {
namespace {

// The enumerators must stay in the order of the kinds array in indexed_radio_candidates, whose
// index is cast to this type; otherwise keys would be scored under the wrong kind.
enum class HeldKind : std::uint8_t { Artist, Genre, Album, AlbumArtist, Decade };

struct HeldKey {
    std::uint32_t place = 0;
    std::int64_t key = 0;
    HeldKind kind = HeldKind::Artist;
};

void add_held_key(RadioCandidate& candidate, const HeldKey& shared) {
    switch (shared.kind) {
        case HeldKind::Artist:
            candidate.artists.push_back(shared.key);
            break;
        case HeldKind::Genre:
            candidate.genres.push_back(shared.key);
            break;
        case HeldKind::Album:
            candidate.album = shared.key;
            break;
        case HeldKind::AlbumArtist:
            candidate.album_artist = shared.key;
            break;
        case HeldKind::Decade:
            candidate.decade = shared.key;
            break;
    }
}

}  // namespace

WeighedIds indexed_radio_candidates(const index::TrackKeys& keys, const TasteProfile& profile,
                                    const std::unordered_set<std::int64_t>& excluded) {
    const std::pair<const std::unordered_map<std::int64_t, double>*,
                    const index::TrackKeys::KeyPlaces*>
        kinds[] = {{&profile.artists, &keys.by_artist},
                   {&profile.genres, &keys.by_genre},
                   {&profile.albums, &keys.by_album},
                   {&profile.album_artists, &keys.by_album_artist},
                   {&profile.decades, &keys.by_decade}};
    std::vector<HeldKey> shared;
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        const auto& [wanted, held] = kinds[k];
        for (const auto& entry : *wanted) {
            const auto found = held->find(entry.first);
            if (found == held->end())
                continue;
            for (const auto place : found->second)
                shared.push_back({place, entry.first, static_cast<HeldKind>(k)});
        }
    }
    // Brings each track's entries together. Their order within a track is free, since
    // radio_similarity takes the best artist or genre whatever its position.
    std::sort(shared.begin(), shared.end(),
              [](const HeldKey& a, const HeldKey& b) { return a.place < b.place; });
    WeighedIds weighed;
    RadioCandidate candidate;
    const auto weigh = [&] {
        if (excluded.contains(candidate.id))
            return;
        const double weight =
            radio_weight(candidate.play_count, radio_similarity(profile, candidate));
        if (weight > 0.0) {
            weighed.ids.push_back(candidate.id);
            weighed.weights.push_back(weight);
        }
    };
    // A track is weighed when the next place begins. With places 3, 3, 7, track 3 is weighed at i
    // = 2, and track 7 by the call after the loop.
    for (std::size_t i = 0; i < shared.size(); ++i) {
        const auto place = shared[i].place;
        if (i == 0 || shared[i - 1].place != place) {
            if (i > 0)
                weigh();
            candidate = RadioCandidate{};
            candidate.id = keys.ids[place];
            candidate.play_count = keys.plays[place];
        }
        add_held_key(candidate, shared[i]);
    }
    if (!shared.empty())
        weigh();
    return weighed;
}

}  // namespace zuno::store::radio
