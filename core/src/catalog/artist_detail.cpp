// The artist detail by name: its answer as a record, and in its wire form as the command sends
// it. The wire form is written from the store's records without the record: each slice of the
// songs is written as JSON on the thread that read it, as soon as it is read, and the texts are
// then joined in the songs' order: on one thread, writing five thousand songs cost about half of
// what reading them did, and written apart from the reading they were read from memory again.
#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string_view>
#include <unordered_map>

#include "catalog/artist_not_found.hpp"
#include "catalog/store_answer.hpp"
#include "zuno/core/catalog/artist_pages.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::catalog {
namespace {

// The songs of the name checked and read, in the detail's order, each slice handed to `on_slice`
// as it is read; none: ARTIST_NOT_FOUND.
std::expected<store::ArtistSongs, domain::AppError> detail_songs(
    const CatalogStore& catalog, const std::string& artist,
    const store::ArtistSongsSliceRead& on_slice = {}) {
    if (auto checked = ipc::ensure_max_chars(artist, 500, "artist"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto songs = from_store(store::artist_songs_in_place(catalog.store, artist, on_slice));
    if (!songs) {
        return std::unexpected(std::move(songs.error()));
    }
    if (songs->size() == 0) {
        return std::unexpected(artist_not_found());
    }
    return songs;
}

// The album summaries of songs in their order: keyed by title, "|" and the album artist (or the
// song's artist), songs without an album left out; a summary's cover is its first song's with one.
class FirstSeenAlbums {
  public:
    template <class Song>
    void add_song(const Song& song) {
        if (!song.album.empty())
            add(song.album, song.album_artist ? *song.album_artist : song.artist, song.cover_hash,
                1);
    }
    std::vector<domain::AlbumSummary> take() { return std::move(summaries_); }

  private:
    void add(const std::string& album, const std::string& artist, const std::string& cover_hash,
             std::int32_t songs) {
        // Looked up in one kept buffer: a key is made only for an album not seen before.
        key_.assign(album);
        key_ += '|';
        key_ += artist;
        const auto at = seen_.find(key_);
        if (at == seen_.end()) {
            seen_.emplace(key_, summaries_.size());
            summaries_.push_back({album, artist, cover_hash, songs});
            return;
        }
        auto& summary = summaries_[at->second];
        summary.track_count += songs;
        if (summary.cover_hash.empty())
            summary.cover_hash = cover_hash;
    }

    std::vector<domain::AlbumSummary> summaries_;
    std::unordered_map<std::string, std::size_t> seen_;
    std::string key_;
};

// Everything of the detail but its tracks and albums.
domain::ArtistDetail detail_head(const std::string& artist, store::ArtistSongs& songs) {
    domain::ArtistDetail detail;
    detail.artist = artist;
    for (std::size_t at = 0; at < songs.size(); ++at) {
        if (const auto& cover = songs.at(at).cover_hash; !cover.empty()) {
            detail.cover_hash = cover;
            break;
        }
    }
    detail.track_count = static_cast<std::int32_t>(songs.size());
    return detail;
}

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// One album summary's key within a slice: its first song in the songs' order (whose album
// title and artist the key is made of), its first song with a cover and that cover, and its
// number of songs.
struct SliceAlbum {
    std::string key;
    std::uint32_t first = 0;  // places in the slice's records
    std::uint32_t first_cover = kNone;
    std::size_t album_size = 0;  // the key is the album's title, "|" and the artist
    std::string cover_hash;
    std::int32_t count = 0;

    std::string_view album() const { return std::string_view(key).substr(0, album_size); }
    std::string_view artist() const { return std::string_view(key).substr(album_size + 1); }
};

// A slice of songs written: their tracks' JSON texts, where each begins and ends, its albums,
// and its first song with a cover in the songs' order.
struct WrittenSlice {
    std::string text;
    std::vector<std::size_t> begins, ends;  // per record of the slice, in the slice's own order
    std::vector<SliceAlbum> albums;
    std::uint32_t first_cover = kNone;
    std::string cover_hash;

    std::string_view song(std::size_t at) const {
        return std::string_view(text).substr(begins[at], ends[at] - begins[at]);
    }
};

// The slice's tracks written in the songs' order; of each record only the keys of that order
// are left, for the slices' merge.
WrittenSlice write_slice(std::vector<store::TrackRecordRow>& rows,
                         std::span<const std::uint32_t> order) {
    WrittenSlice written;
    written.begins.resize(rows.size());
    written.ends.resize(rows.size());
    std::unordered_map<std::string, std::size_t> album_at;
    std::string key;
    for (const std::uint32_t at : order) {
        auto& row = rows[at];
        domain::Track track;
        store::move_row_into_track(std::move(row), track);
        written.begins[at] = written.text.size();
        domain::wire::append_wire_json(written.text, track);
        written.ends[at] = written.text.size();
        // The slice's text is about as long per song as its first: grown once, not doubling.
        if (at == order.front())
            written.text.reserve(written.text.size() * rows.size() * 5 / 4);
        row.title = std::move(track.title);
        row.album = std::move(track.album);

        const bool covered = !track.cover_hash.empty();
        if (covered && written.first_cover == kNone) {
            written.first_cover = at;
            written.cover_hash = track.cover_hash;
        }
        if (row.album.empty())
            continue;
        const std::string& artist = track.album_artist ? *track.album_artist : track.artist;
        key.assign(row.album);
        key += '|';
        key += artist;
        auto found = album_at.find(key);
        if (found == album_at.end()) {
            found = album_at.emplace(key, written.albums.size()).first;
            written.albums.push_back({key, at, kNone, row.album.size(), {}, 0});
        }
        auto& album = written.albums[found->second];
        album.count += 1;
        if (covered && album.first_cover == kNone) {
            album.first_cover = at;
            album.cover_hash = std::move(track.cover_hash);
        }
    }
    return written;
}

// The album summaries of the songs in their order and the detail's cover, as `FirstSeenAlbums`
// and `detail_head` give them, gathered from the slices: a summary's place is that of its first
// song, its title and artist that song's, its cover that of its first song with one.
void gather_albums(const store::ArtistSongs& songs,
                   const std::array<WrittenSlice, store::kArtistSongsSlicesMost>& written,
                   domain::ArtistDetail& detail) {
    std::array<std::vector<std::uint32_t>, store::kArtistSongsSlicesMost> position;
    for (std::size_t slice = 0; slice < songs.slices.size(); ++slice)
        position.at(slice).resize(songs.slices[slice].size(), kNone);
    for (std::uint32_t at = 0; at < songs.order.size(); ++at)
        position[songs.order[at].slice][songs.order[at].at] = at;
    const auto place_of = [&](std::size_t slice, std::uint32_t at) {
        return at == kNone ? kNone : position[slice][at];
    };

    struct Gathered {
        std::uint32_t first = kNone, first_cover = kNone;
        const SliceAlbum* first_of = nullptr;
        const SliceAlbum* cover_of = nullptr;
        std::int32_t count = 0;
    };
    std::vector<Gathered> gathered;
    std::unordered_map<std::string_view, std::size_t> by_key;
    std::uint32_t cover_place = kNone;
    for (std::size_t slice = 0; slice < songs.slices.size(); ++slice) {
        if (const auto place = place_of(slice, written[slice].first_cover); place < cover_place) {
            cover_place = place;
            detail.cover_hash = written[slice].cover_hash;
        }
        for (const auto& album : written[slice].albums) {
            const auto [found, added] = by_key.try_emplace(album.key, gathered.size());
            if (added)
                gathered.emplace_back();
            auto& into = gathered[found->second];
            into.count += album.count;
            if (const auto place = place_of(slice, album.first); place < into.first) {
                into.first = place;
                into.first_of = &album;
            }
            if (const auto place = place_of(slice, album.first_cover); place < into.first_cover) {
                into.first_cover = place;
                into.cover_of = &album;
            }
        }
    }
    std::sort(gathered.begin(), gathered.end(),
              [](const Gathered& left, const Gathered& right) { return left.first < right.first; });
    detail.albums.reserve(gathered.size());
    for (const auto& album : gathered) {
        detail.albums.push_back(
            {std::string(album.first_of->album()), std::string(album.first_of->artist()),
             album.cover_of ? album.cover_of->cover_hash : std::string(), album.count});
    }
}

// The whole record; the records are taken.
domain::ArtistDetail detail_record(const std::string& artist, store::ArtistSongs& songs) {
    auto detail = detail_head(artist, songs);
    FirstSeenAlbums albums;
    detail.tracks.reserve(songs.size());
    for (std::size_t at = 0; at < songs.size(); ++at) {
        auto& row = songs.at(at);
        albums.add_song(row);
        detail.tracks.push_back(store::track_from_row(std::move(row)));
    }
    detail.albums = albums.take();
    return detail;
}

}  // namespace

std::expected<domain::ArtistDetail, domain::AppError> get_artist_detail(const CatalogStore& catalog,
                                                                        const std::string& artist) {
    auto songs = detail_songs(catalog, artist);
    if (!songs) {
        return std::unexpected(std::move(songs.error()));
    }
    return detail_record(artist, *songs);
}

std::expected<std::string, domain::AppError> artist_detail_json(const CatalogStore& catalog,
                                                                const std::string& artist) {
    // The record's last field is its tracks: written empty, the songs' texts go between the
    // brackets. Should the record's form ever end otherwise, the record is written whole.
    static const bool tracks_last =
        domain::wire::write_json(domain::ArtistDetail{}).ends_with("\"tracks\":[]}");
    if (!tracks_last) {
        auto songs = detail_songs(catalog, artist);
        if (!songs) {
            return std::unexpected(std::move(songs.error()));
        }
        return domain::wire::write_json(detail_record(artist, *songs));
    }
    std::array<WrittenSlice, store::kArtistSongsSlicesMost> written;
    auto songs =
        detail_songs(catalog, artist,
                     [&written](std::size_t slice, std::vector<store::TrackRecordRow>& rows,
                                std::span<const std::uint32_t> order) {
                         written.at(slice) = write_slice(rows, order);
                     });
    if (!songs) {
        return std::unexpected(std::move(songs.error()));
    }
    domain::ArtistDetail detail;
    detail.artist = artist;
    detail.track_count = static_cast<std::int32_t>(songs->size());
    gather_albums(*songs, written, detail);

    std::string out = domain::wire::write_json(detail);
    std::size_t length = out.size() + songs->size();
    for (const auto& slice : written)
        length += slice.text.size();
    out.resize(out.size() - 2);  // the tracks' "]}"
    out.reserve(length);
    for (std::size_t at = 0; at < songs->size(); ++at) {
        if (at > 0)
            out += ',';
        const auto place = songs->order[at];
        out += written[place.slice].song(place.at);
    }
    out += "]}";
    return out;
}

}  // namespace zuno::core::catalog
