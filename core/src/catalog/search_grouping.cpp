/*
 * Turns matched tracks, most relevant first, into the search answer: album and artist groups, a
 * best match and the leading tracks. build_search_results walks the tracks once, filling the
 * groups and noting the first exact title, album and artist matches, then cuts the groups, picks
 * the best match and cuts the tracks last. Group counts therefore include tracks that the answer
 * leaves out. search_ranks_shown tells a caller beforehand which tracks are needed whole, so its
 * title rule and limit must stay in step with build_search_results.
 */
#include "zuno/core/catalog/search_grouping.hpp"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "zuno/domain/text/char_lowercase.hpp"

namespace zuno::core::catalog {
namespace {

using domain::text::lowercase_each_char;

// Title and album artist together tell albums apart: "Home" with album artist "Various" has the
// key "home|various", and with no album artist "home|".
struct SearchAlbumGroup {
    std::string key;  // lower-case title, "|", lower-case album artist
    domain::AlbumSummary summary;
};

struct SearchArtistGroup {
    std::string key;  // lower-case artist text
    domain::ArtistSummary summary;
    // Holds titles alone, so two albums of the same title by different album artists count once
    // for the artist.
    std::unordered_set<std::string> album_titles;  // lower case
};

// The groups in the order their first track appears, which is their rank order: a group's rank
// is that of its first track, and tracks are walked most relevant first.
template <class Group>
class SearchGroups {
  public:
    // The group of `key`, made by `make` when it is new.
    template <class Make>
    Group& at(const std::string& key, Make&& make) {
        // The size before the push is the index the new group gets; a known key keeps its old one.
        // The returned reference lasts until the next new group, as push_back may move the
        // storage.
        const auto [it, inserted] = index_.try_emplace(key, groups_.size());
        if (inserted)
            groups_.push_back(make());
        return groups_[it->second];
    }
    // Call this only after the last at(): index_ keeps the keys of the groups cut here, and their
    // positions would lie past the end.
    void keep_first(std::size_t count) {
        if (groups_.size() > count)
            groups_.resize(count);
    }
    const std::vector<Group>& groups() const { return groups_; }

  private:
    std::vector<Group> groups_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Tracks arrive in rank order, so a group gets the cover of its most relevant track that has one.
void take_first_cover(std::string& group_cover, const std::string& track_cover) {
    if (group_cover.empty() && !track_cover.empty())
        group_cover = track_cover;
}

// Whether a track's title names the query for the title rule (`key_text` already lowered).
bool title_is_query(std::string_view title, std::string_view key_text) {
    return lowercase_each_char(title) == key_text;
}

// Null when no kept group has this key, as after keep_first has cut it. The pointer is into
// `kept`, so that vector must not change while it is used.
template <class Group>
const Group* find_kept(const std::vector<Group>& kept, const std::string& key) {
    for (const auto& group : kept) {
        if (group.key == key)
            return &group;
    }
    return nullptr;
}

}  // namespace

// `query` is echoed back and `text` is what gets compared. `query` is moved before `text` is read,
// so `text` must view a separate string. With no tracks, only the query is filled in.
domain::SearchResults build_search_results(std::string query, std::string_view text,
                                           std::vector<domain::Track> tracks) {
    domain::SearchResults results;
    results.query = std::move(query);
    if (tracks.empty())
        return results;

    const std::string key_text = lowercase_each_char(text);
    std::optional<std::size_t> best_track;
    std::optional<std::string> best_album_key;
    std::optional<std::string> best_artist_key;
    SearchGroups<SearchAlbumGroup> albums;
    SearchGroups<SearchArtistGroup> artists;

    for (std::size_t rank = 0; rank < tracks.size(); ++rank) {
        const auto& track = tracks[rank];
        if (!best_track && title_is_query(track.title, key_text))
            best_track = rank;

        std::string album_title;
        if (!track.album.empty()) {
            album_title = lowercase_each_char(track.album);
            const std::string key =
                album_title + "|" + lowercase_each_char(track.album_artist.value_or(""));
            // The title alone is compared, but the full key is stored, so among albums of the same
            // title the one met first is meant.
            if (!best_album_key && album_title == key_text)
                best_album_key = key;
            auto& group = albums.at(key, [&] {
                return SearchAlbumGroup{
                    key, domain::AlbumSummary{track.album, track.album_artist.value_or(""), "", 0}};
            });
            ++group.summary.track_count;
            take_first_cover(group.summary.cover_hash, track.cover_hash);
        }

        if (!track.artist.empty()) {
            const std::string key = lowercase_each_char(track.artist);
            if (!best_artist_key && key == key_text)
                best_artist_key = key;
            auto& group = artists.at(key, [&] {
                return SearchArtistGroup{key, domain::ArtistSummary{track.artist, "", 0, 0}, {}};
            });
            ++group.summary.track_count;
            take_first_cover(group.summary.cover_hash, track.cover_hash);
            // A track without an album still counts in the artist's track_count but adds no album.
            if (!album_title.empty())
                group.album_titles.insert(album_title);
        }
    }

    albums.keep_first(kSearchGroupLimit);
    artists.keep_first(kSearchGroupLimit);

    // An exact artist name goes before an exact title, that before an exact album, and with none
    // of them the top track is taken. For "home", a track titled "Home" at rank 4 beats an album
    // "Home" at rank 0.
    if (best_artist_key) {
        if (const auto* kept = find_kept(artists.groups(), *best_artist_key)) {
            auto summary = kept->summary;
            // The groups hold an album_count of 0 while they are filled; the number is known only
            // once the walk has collected the titles.
            summary.album_count = static_cast<std::int32_t>(kept->album_titles.size());
            results.best_match = domain::BestMatch{domain::SearchResultType::Artist, std::nullopt,
                                                   std::nullopt, std::move(summary)};
        }
    } else if (best_track) {
        // Copied, not moved: the track may also belong to the list returned below. It may equally
        // lie past kSearchTrackLimit, so this has to happen before the cut.
        results.best_match = domain::BestMatch{domain::SearchResultType::Track, tracks[*best_track],
                                               std::nullopt, std::nullopt};
    } else if (best_album_key) {
        if (const auto* kept = find_kept(albums.groups(), *best_album_key)) {
            results.best_match = domain::BestMatch{domain::SearchResultType::Album, std::nullopt,
                                                   kept->summary, std::nullopt};
        }
    } else {
        results.best_match = domain::BestMatch{domain::SearchResultType::Track, tracks.front(),
                                               std::nullopt, std::nullopt};
    }

    for (const auto& group : albums.groups())
        results.albums.push_back(group.summary);
    for (const auto& group : artists.groups()) {
        results.artists.push_back(group.summary);
        results.artists.back().album_count = static_cast<std::int32_t>(group.album_titles.size());
    }
    if (tracks.size() > kSearchTrackLimit)
        tracks.resize(kSearchTrackLimit);
    results.tracks = std::move(tracks);
    return results;
}

// With a limit of 20 and the first exact title at rank 35, the result is 0 to 19 and then 35. That
// extra rank is the track build_search_results may choose as best match from outside the list.
std::vector<std::size_t> search_ranks_shown(std::string_view text,
                                            std::span<const std::string_view> titles) {
    std::vector<std::size_t> ranks;
    for (std::size_t rank = 0; rank < titles.size() && rank < kSearchTrackLimit; ++rank)
        ranks.push_back(rank);
    const std::string key_text = lowercase_each_char(text);
    for (std::size_t rank = 0; rank < titles.size(); ++rank) {
        if (title_is_query(titles[rank], key_text)) {
            // A match within the limit is already in `ranks`, and adding it again would list it
            // twice.
            if (rank >= kSearchTrackLimit)
                ranks.push_back(rank);
            break;
        }
    }
    return ranks;
}

}  // namespace zuno::core::catalog
