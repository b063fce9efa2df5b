// The artist detail by name: its answer as a record, and in its wire form as the command sends
// it. The wire form is written from the store's records without the record: the songs are made
// tracks and written as JSON in runs side by side on several threads, each run also summing up
// its albums, and the runs are then joined in order: on one thread, writing five thousand songs
// cost about half of what reading them did.
#include <algorithm>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "catalog/artist_not_found.hpp"
#include "catalog/store_answer.hpp"
#include "zuno/core/catalog/artist_pages.hpp"
#include "zuno/core/ipc/validate.hpp"
#include "zuno/domain/thread_name.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::core::catalog {
namespace {

// The fewest songs worth a run of their own, and the most runs side by side.
constexpr std::size_t kSongsPerRun = 256;
constexpr std::size_t kRunsMost = 5;

// The songs of the name checked and read, in the detail's order; none: ARTIST_NOT_FOUND.
std::expected<store::ArtistSongs, domain::AppError> detail_songs(const CatalogStore& catalog,
                                                                 const std::string& artist) {
    if (auto checked = ipc::ensure_max_chars(artist, 500, "artist"); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    auto songs = from_store(store::artist_songs_in_place(catalog.store, artist));
    if (!songs) {
        return std::unexpected(std::move(songs.error()));
    }
    if (songs->size() == 0) {
        return std::unexpected(artist_not_found());
    }
    return songs;
}

// The album summaries of songs in their order: keyed by title, "|" and the album artist (or the
// song's artist), songs without an album left out; a summary's cover is its first song's with
// one. The summaries of consecutive runs of songs, added in the runs' order, give the same.
class FirstSeenAlbums {
  public:
    template <class Song>
    void add_song(const Song& song) {
        if (!song.album.empty())
            add(song.album, song.album_artist ? *song.album_artist : song.artist, song.cover_hash,
                1);
    }
    void add_summaries(const std::vector<domain::AlbumSummary>& summaries) {
        for (const auto& summary : summaries)
            add(summary.album, summary.artist, summary.cover_hash, summary.track_count);
    }
    std::vector<domain::AlbumSummary> take() { return std::move(summaries_); }

  private:
    void add(const std::string& album, const std::string& artist, const std::string& cover_hash,
             std::int32_t songs) {
        std::string key = album;
        key += '|';
        key += artist;
        auto [at, added] = seen_.try_emplace(std::move(key), summaries_.size());
        if (added) {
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

// A run of songs written: their tracks' JSON texts joined by commas, and their albums.
struct WrittenRun {
    std::string text;
    std::vector<domain::AlbumSummary> albums;
};

// The songs from `first` on, `count` of them; their records are taken.
WrittenRun write_run(store::ArtistSongs& songs, std::size_t first, std::size_t count) {
    WrittenRun run;
    FirstSeenAlbums albums;
    for (std::size_t at = first; at < first + count; ++at) {
        auto& row = songs.at(at);
        albums.add_song(row);
        if (!run.text.empty())
            run.text += ',';
        domain::wire::append_wire_json(run.text, store::track_from_row(std::move(row)));
        // The run's text is about as long per song as its first: grown once, not doubling.
        if (at == first)
            run.text.reserve(run.text.size() * count * 5 / 4);
    }
    run.albums = albums.take();
    return run;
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
    auto songs = detail_songs(catalog, artist);
    if (!songs) {
        return std::unexpected(std::move(songs.error()));
    }
    // The record's last field is its tracks: written empty, the runs' texts go between the
    // brackets. Should the record's form ever end otherwise, the record is written whole.
    static const bool tracks_last =
        domain::wire::write_json(domain::ArtistDetail{}).ends_with("\"tracks\":[]}");
    if (!tracks_last) {
        return domain::wire::write_json(detail_record(artist, *songs));
    }
    auto detail = detail_head(artist, *songs);
    const std::size_t count = songs->size();
    const std::size_t runs = std::clamp<std::size_t>(count / kSongsPerRun, 1, kRunsMost);
    const std::size_t each = (count + runs - 1) / runs;
    std::vector<WrittenRun> written(runs);
    const auto write = [&](std::size_t at) {
        const std::size_t first = std::min(count, at * each);
        written[at] = write_run(*songs, first, std::min(each, count - first));
    };
    {
        std::vector<std::jthread> beside;
        for (std::size_t at = 1; at < runs; ++at) {
            beside.emplace_back([&write, at] {
                domain::set_current_thread_name("zuno-wire-write");
                write(at);
            });
        }
        write(0);
    }
    FirstSeenAlbums albums;
    for (const auto& run : written)
        albums.add_summaries(run.albums);
    detail.albums = albums.take();

    std::string out = domain::wire::write_json(detail);
    std::size_t length = out.size() + runs;
    for (const auto& run : written)
        length += run.text.size();
    out.resize(out.size() - 2);  // the tracks' "]}"
    out.reserve(length);
    bool first = true;
    for (const auto& run : written) {
        if (run.text.empty())
            continue;
        if (!first)
            out += ',';
        first = false;
        out += run.text;
    }
    out += "]}";
    return out;
}

}  // namespace zuno::core::catalog
