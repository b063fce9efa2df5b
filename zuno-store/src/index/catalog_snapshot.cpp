/*
 * Estimates the memory a snapshot holds: the struct's own size first, then the heap blocks its
 * members own. The helpers therefore add only what lies outside an object, and nested containers
 * are walked level by level. A container added to the snapshot has to be added here by hand, or
 * its memory goes uncounted.
 */
#include "index/catalog_snapshot.hpp"

#include "index/search_tokens.hpp"

namespace zuno::store::index {
namespace {

std::size_t text_bytes(const std::string& text) {
    // A capacity of 15 adds 0, one of 31 adds 32 with the terminator.
    return text.capacity() > 15 ? text.capacity() + 1 : 0;  // beyond the short-text buffer
}

std::size_t text_bytes(const std::optional<std::string>& text) {
    return text ? text_bytes(*text) : 0;
}

template <class T>
std::size_t vector_bytes(const std::vector<T>& values) {
    // Capacity, not size, since reserved room is held too; heap memory owned by the elements is
    // left to the caller.
    return values.capacity() * sizeof(T);
}

template <class Map>
std::size_t map_bytes(const Map& map) {
    // A node per entry (the pair and the next pointer, with the cached hash) and the buckets.
    return map.size() * (sizeof(typename Map::value_type) + 2 * sizeof(void*)) +
           map.bucket_count() * sizeof(void*);
}

}  // namespace

std::size_t CatalogSnapshot::bytes() const {
    std::size_t total = sizeof(*this);
    total += vector_bytes(genres) + vector_bytes(years);
    for (const auto& genre : genres)
        total += text_bytes(genre.genre) + text_bytes(genre.cover_hashes);
    total += vector_bytes(albums.rows) + vector_bytes(albums.plays) + vector_bytes(albums.liked_at);
    for (const auto& row : albums.rows)
        total += text_bytes(row.album) + text_bytes(row.artist) + text_bytes(row.cover_hash) +
                 text_bytes(row.folder);
    // Pointers, so that listing the vectors copies none of them.
    for (const auto* texts :
         {&albums.folded_titles, &albums.folded_artists, &artists.folded_names}) {
        total += vector_bytes(*texts);
        for (const auto& text : *texts)
            total += text_bytes(text);
    }
    for (const auto* order :
         {&albums.by_artist, &albums.by_title, &albums.by_year, &albums.by_added, &albums.by_plays,
          &albums.by_plays_desc, &albums.by_liked_at, &artists.by_name, &artists.by_tracks,
          &artists.by_liked_at})
        total += vector_bytes(*order);
    total += vector_bytes(artists.rows) + vector_bytes(artists.liked_at);
    for (const auto& row : artists.rows)
        total += text_bytes(row.artist) + text_bytes(row.sort_name) + text_bytes(row.cover_hash);
    total += vector_bytes(roots);
    for (const auto& root : roots)
        total += text_bytes(root.path) + text_bytes(root.status);
    total += map_bytes(folders.roots);
    for (const auto& [root, levels] : folders.roots) {
        // The inner map object is already counted inside the outer map's entry, so this adds just
        // its nodes and buckets.
        total += map_bytes(levels);
        for (const auto& [prefix, level] : levels) {
            total += text_bytes(prefix) + vector_bytes(level.rows) + vector_bytes(level.direct_ids);
            for (const auto& row : level.rows)
                total += text_bytes(row.name);
        }
    }
    total += vector_bytes(rediscover);
    for (const auto& card : rediscover)
        total += text_bytes(card.row.album) + text_bytes(card.row.artist) +
                 text_bytes(card.row.cover_hash) + text_bytes(card.row.folder);
    // Without a value there is nothing on the heap to add. The plays' year texts are left out:
    // four digits fit the short-text buffer.
    if (plays_by_day) {
        total += map_bytes(*plays_by_day);
        for (const auto& [day, plays] : *plays_by_day)
            total += text_bytes(day) + vector_bytes(plays);
    }
    // The tokens sit behind a shared pointer, which may be null, so sizeof above covers the
    // pointer alone.
    if (search)
        total += search->bytes();
    return total + map_bytes(album_at) + map_bytes(artist_at) + tracks.bytes() +
           track_keys.bytes() + smart_facts.bytes() + search_fields.bytes();
}

}  // namespace zuno::store::index
