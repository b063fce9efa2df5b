#include <algorithm>

#include "zuno/domain/collapse_whitespace.hpp"
#include "zuno/domain/m3u/path_match_key.hpp"
#include "zuno/store/m3u.hpp"

namespace zuno::store {

std::optional<std::string> tail_key_of(std::span<const std::string_view> pieces) {
    if (pieces.size() < 2) {
        return std::nullopt;
    }
    std::string key(pieces[pieces.size() - 2]);
    key += '/';
    key += pieces.back();
    return key;
}

TrackMatchIndex build_track_match_index(std::vector<MatchTrackRow> rows) {
    // The query gives ascending ids; the lists and the path table's last-wins rule rely on it.
    const auto by_id = [](const MatchTrackRow& a, const MatchTrackRow& b) { return a.id < b.id; };
    if (!std::is_sorted(rows.begin(), rows.end(), by_id)) {
        std::stable_sort(rows.begin(), rows.end(), by_id);
    }
    TrackMatchIndex index;
    std::pmr::memory_resource* const arena = index.arena.get();
    index.by_path.reserve(rows.size());
    index.by_key.reserve(rows.size());
    index.by_tail.reserve(rows.size());
    index.by_title.reserve(rows.size());
    for (auto& row : rows) {
        if (row.file_key && !row.file_key->empty()) {
            index.by_key[std::pmr::string(*row.file_key, arena)].push_back(row.id);
        }
        const std::string key_path = domain::m3u::path_match_key(row.path);
        const auto pieces = domain::m3u::path_pieces(key_path);
        if (auto tail = tail_key_of(pieces)) {
            index.by_tail[std::pmr::string(*tail, arena)].push_back(
                {row.id, std::pmr::string(key_path, arena)});
        }
        if (const std::string title = domain::collapse_whitespace(row.title); !title.empty()) {
            index.by_title[std::pmr::string(title, arena)].push_back(
                {std::pmr::string(domain::collapse_whitespace(row.artist_text), arena), row.id,
                 row.duration_ms});
        }
        index.by_path.insert_or_assign(std::pmr::string(row.path, arena), row.id);
    }
    return index;
}

}  // namespace zuno::store
