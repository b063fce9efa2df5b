// The artist detail by name: its answer as a record, and in its wire form as the command sends
// it. The wire form is written from the store's records without the record: each slice of the
// songs is written as JSON on the thread that read it, as soon as it is read, and the texts are
// then joined in the songs' order: on one thread, writing five thousand songs cost about half of
// what reading them did, and written apart from the reading they were read from memory again.
#include <algorithm>
#include <array>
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

// A slice of songs written: their tracks' JSON texts one after another, and where each ends.
struct WrittenSlice {
    std::string text;
    std::vector<std::size_t> ends;  // per record of the slice, in the slice's own order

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
    for (auto& row : rows) {
        domain::Track track;
        store::move_row_into_track(std::move(row), track);
        domain::wire::append_wire_json(written.text, track);
        written.ends.push_back(written.text.size());
        // The slice's text is about as long per song as its first: grown once, not doubling.
        if (written.ends.size() == 1)
            written.text.reserve(written.text.size() * rows.size() * 5 / 4);
        row.title = std::move(track.title);
        row.artist = std::move(track.artist);
        row.album = std::move(track.album);
        row.album_artist = std::move(track.album_artist);
        row.cover_hash = std::move(track.cover_hash);
    }
    return written;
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
    FirstSeenAlbums albums;
    for (std::size_t at = 0; at < songs->size(); ++at)
        albums.add_song(songs->at(at));
    detail.albums = albums.take();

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
