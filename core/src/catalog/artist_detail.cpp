// The artist detail by name: its answer as a record, and in its wire form as the command sends
// it. The wire form is written from the store's records without the record: each slice of the
// songs is written as JSON on the thread that read it, as soon as it is read, and the texts are
// then joined in the songs' order: on one thread, writing five thousand songs cost about half of
// what reading them did, and written apart from the reading they were read from memory again.
#include <algorithm>
#include <array>
#include <limits>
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

// The album summary's key of a song: its album's title, "|" and the album artist (or the song's
// artist); none for a song without an album.
bool album_key(const store::TrackRecordRow& song, std::string& key) {
    if (song.album.empty())
        return false;
    key.assign(song.album);
    key += '|';
    key += song.album_artist ? *song.album_artist : song.artist;
    return true;
}

// The songs of one album summary's key within a slice, by their places in the slice's records.
struct SliceAlbum {
    std::string key;
    std::vector<std::uint32_t> songs;
    std::vector<std::uint32_t> with_cover;  // those with a cover
};

// A slice of songs written: their tracks' JSON texts one after another, where each ends, and
// the slice's songs by album.
struct WrittenSlice {
    std::string text;
    std::vector<std::size_t> ends;  // per record of the slice, in the slice's own order
    std::vector<SliceAlbum> albums;

    std::string_view song(std::size_t at) const {
        const std::size_t begin = at == 0 ? 0 : ends[at - 1];
        return std::string_view(text).substr(begin, ends[at] - begin);
    }
};

// The slice's tracks written; of each record only what the detail reads afterwards is left: the
// keys of the songs' order and the album summaries' fields.
WrittenSlice write_slice(std::vector<store::TrackRecordRow>& rows) {
    WrittenSlice written;
    written.ends.reserve(rows.size());
    std::unordered_map<std::string, std::size_t> album_at;
    std::string key;
    for (std::uint32_t at = 0; at < rows.size(); ++at) {
        auto& row = rows[at];
        domain::Track track;
        store::move_row_into_track(std::move(row), track);
        domain::wire::append_wire_json(written.text, track);
        written.ends.push_back(written.text.size());
        // The slice's text is about as long per song as its first: grown once, not doubling.
        if (at == 0)
            written.text.reserve(written.text.size() * rows.size() * 5 / 4);
        row.title = std::move(track.title);
        row.artist = std::move(track.artist);
        row.album = std::move(track.album);
        row.album_artist = std::move(track.album_artist);
        row.cover_hash = std::move(track.cover_hash);

        if (!album_key(row, key))
            continue;
        auto found = album_at.find(key);
        if (found == album_at.end()) {
            found = album_at.emplace(key, written.albums.size()).first;
            written.albums.push_back({key, {}, {}});
        }
        auto& album = written.albums[found->second];
        album.songs.push_back(at);
        if (!row.cover_hash.empty())
            album.with_cover.push_back(at);
    }
    return written;
}

// The album summaries of the songs in their order, as `FirstSeenAlbums` gives them, gathered
// from the slices' songs by album: a summary's place is that of its first song, its title and
// artist that song's, its cover that of its first song with one.
std::vector<domain::AlbumSummary> gathered_albums(
    const store::ArtistSongs& songs,
    const std::array<WrittenSlice, store::kArtistSongsSlicesMost>& written) {
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::array<std::vector<std::uint32_t>, store::kArtistSongsSlicesMost> position;
    for (std::size_t slice = 0; slice < songs.slices.size(); ++slice)
        position.at(slice).resize(songs.slices[slice].size(), kNone);
    for (std::uint32_t at = 0; at < songs.order.size(); ++at)
        position[songs.order[at].slice][songs.order[at].at] = at;

    struct Gathered {
        std::uint32_t first = kNone;
        std::uint32_t first_cover = kNone;
        std::int32_t count = 0;
    };
    std::vector<Gathered> gathered;
    std::unordered_map<std::string_view, std::size_t> by_key;
    for (std::size_t slice = 0; slice < songs.slices.size(); ++slice) {
        for (const auto& album : written[slice].albums) {
            auto [found, added] = by_key.try_emplace(album.key, gathered.size());
            if (added)
                gathered.emplace_back();
            auto& into = gathered[found->second];
            into.count += static_cast<std::int32_t>(album.songs.size());
            for (const auto at : album.songs)
                into.first = std::min(into.first, position[slice][at]);
            for (const auto at : album.with_cover)
                into.first_cover = std::min(into.first_cover, position[slice][at]);
        }
    }
    std::sort(gathered.begin(), gathered.end(),
              [](const Gathered& left, const Gathered& right) { return left.first < right.first; });
    std::vector<domain::AlbumSummary> summaries;
    summaries.reserve(gathered.size());
    for (const auto& album : gathered) {
        const auto place = songs.order[album.first];
        const auto& first = songs.slices[place.slice][place.at];
        domain::AlbumSummary summary;
        summary.album = first.album;
        summary.artist = first.album_artist ? *first.album_artist : first.artist;
        if (album.first_cover != kNone) {
            const auto covered = songs.order[album.first_cover];
            summary.cover_hash = songs.slices[covered.slice][covered.at].cover_hash;
        }
        summary.track_count = album.count;
        summaries.push_back(std::move(summary));
    }
    return summaries;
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
    auto songs = detail_songs(
        catalog, artist, [&written](std::size_t slice, std::vector<store::TrackRecordRow>& rows) {
            written.at(slice) = write_slice(rows);
        });
    if (!songs) {
        return std::unexpected(std::move(songs.error()));
    }
    auto detail = detail_head(artist, *songs);
    detail.albums = gathered_albums(*songs, written);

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
