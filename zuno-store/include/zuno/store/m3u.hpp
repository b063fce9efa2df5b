#pragma once
// The playlist-file statements: the rows an export writes, one window of ids at a time, and the
// rows the import's matcher indexes, read whole once per import, with the index built from them.
// Reads run on the reader pool and fail with "DB_PLAYLISTS_READ_FAILED".
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <boost/unordered/unordered_flat_map.hpp>

#include "zuno/domain/m3u/track_export_row.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store {

// The track rows of `ids`, in the order given; an id without a row in `tracks` is left out, an
// id given twice gives two rows.
std::expected<std::vector<domain::m3u::TrackExportRow>, StoreError> load_export_rows(
    const Store& store, std::span<const std::int64_t> ids);

// One track as the matcher knows it.
struct MatchTrackRow {
    std::int64_t id = 0;
    std::optional<std::string> file_key;
    std::string path;  // exactly as stored (a CUE track's virtual path included)
    std::string title;
    std::string artist_text;
    std::int64_t duration_ms = 0;
    bool operator==(const MatchTrackRow&) const = default;
};

// Every row of `tracks`, missing ones included, in ascending id.
std::expected<std::vector<MatchTrackRow>, StoreError> load_match_track_rows(const Store& store);

// Hashing by the key text.
struct MatchKeyHash {
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};
// An open-addressing table keyed by views of texts in the index's arena.
template <class Value>
using MatchTable = boost::unordered_flat_map<std::string_view, Value, MatchKeyHash>;

struct TailCandidate {
    std::int64_t id = 0;
    std::string_view key_path;  // `path_match_key` of the stored path
};

struct TitleCandidate {
    std::string_view artist;  // collapsed
    std::int64_t id = 0;
    std::int64_t duration_ms = 0;
};

// Four tables over the rows, every list in ascending id:
// - by_path: the stored path, byte for byte, to its id (the highest id of a shared path);
// - by_key: a non-empty file key to the ids that hold it;
// - by_tail: the last two pieces of the path's match key, joined by "/", to the tracks whose
//   match key has at least two pieces;
// - by_title: the collapsed title, when not empty, to the collapsed artists, ids and durations.
// Every text and list of the four lives in arenas the index owns and frees at once, each text
// once: made and dropped once per import over every track of the library, the index would
// otherwise be mostly the allocator's work. The tables' keys and candidates are views into them.
// Moved, it keeps its arenas; it is never assigned.
struct TrackMatchIndex {
    using Arena = std::pmr::monotonic_buffer_resource;
    // The stored texts, then what the key, the tail and the title builds make (one arena each,
    // so that the builds can run side by side).
    std::unique_ptr<Arena> arena = std::make_unique<Arena>();
    std::unique_ptr<Arena> key_arena = std::make_unique<Arena>();
    std::unique_ptr<Arena> tail_arena = std::make_unique<Arena>();
    std::unique_ptr<Arena> title_arena = std::make_unique<Arena>();
    MatchTable<std::int64_t> by_path;
    MatchTable<std::pmr::vector<std::int64_t>> by_key;
    MatchTable<std::pmr::vector<TailCandidate>> by_tail;
    MatchTable<std::pmr::vector<TitleCandidate>> by_title;

    TrackMatchIndex() = default;
    TrackMatchIndex(TrackMatchIndex&&) noexcept = default;
    TrackMatchIndex& operator=(TrackMatchIndex&&) = delete;
};

// Runs a task on another thread, or answers false when it cannot (the task is then dropped).
using PostTask = std::function<bool(std::function<void()>)>;

// Consumes the rows (taken in ascending id); pure and infallible. With `post`, the tables are
// built side by side on the threads it reaches; the index is the same either way.
TrackMatchIndex build_track_match_index(std::vector<MatchTrackRow> rows, const PostTask& post = {});

// The index over every row of `tracks`, read in one pass straight into it: the same index as
// build_track_match_index(load_match_track_rows(store)) without holding the rows as strings.
std::expected<TrackMatchIndex, StoreError> load_track_match_index(const Store& store,
                                                                  const PostTask& post = {});

// The tail table's key of a match key's pieces: the last two joined by "/"; none for fewer.
std::optional<std::string> tail_key_of(std::span<const std::string_view> pieces);

}  // namespace zuno::store
