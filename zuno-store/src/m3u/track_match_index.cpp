#include <algorithm>
#include <cstring>

#include "m3u/track_match_index_builder.hpp"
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

std::string_view tail_key_in(std::string_view key, std::string& scratch) {
    // The last piece: [last_begin, last_end); the one before it: [first_begin, first_end).
    std::size_t last_end = key.size();
    while (last_end > 0 && key[last_end - 1] == '/') {
        --last_end;
    }
    if (last_end == 0) {
        return {};
    }
    const std::size_t slash = key.rfind('/', last_end - 1);
    if (slash == std::string_view::npos) {
        return {};
    }
    std::size_t first_end = slash;
    while (first_end > 0 && key[first_end - 1] == '/') {
        --first_end;
    }
    if (first_end == 0) {
        return {};
    }
    const std::size_t before = key.rfind('/', first_end - 1);
    const std::size_t first_begin = before == std::string_view::npos ? 0 : before + 1;
    if (last_end == key.size() && first_end == slash) {
        return key.substr(first_begin);
    }
    scratch.assign(key.substr(first_begin, first_end - first_begin));
    scratch += '/';
    scratch += key.substr(slash + 1, last_end - slash - 1);
    return scratch;
}

TrackMatchIndexBuilder::TrackMatchIndexBuilder(std::size_t rows) {
    index_.by_path.reserve(rows);
    index_.by_key.reserve(rows);
    index_.by_tail.reserve(rows);
    index_.by_title.reserve(rows);
}

std::string_view TrackMatchIndexBuilder::keep(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    auto* bytes = static_cast<char*>(index_.arena->allocate(text.size(), 1));
    std::memcpy(bytes, text.data(), text.size());
    return {bytes, text.size()};
}

void TrackMatchIndexBuilder::add(std::int64_t id, std::string_view file_key, std::string_view path,
                                 std::string_view title, std::string_view artist,
                                 std::int64_t duration_ms) {
    std::pmr::memory_resource* const arena = index_.arena.get();
    if (!file_key.empty()) {
        index_.by_key.try_emplace(keep(file_key), arena).first->second.push_back(id);
    }
    const std::string_view key_path = keep(domain::m3u::path_match_key(path));
    std::string scratch;
    if (const std::string_view tail = tail_key_in(key_path, scratch); !tail.empty()) {
        const std::string_view kept_tail = tail.data() == scratch.data() ? keep(tail) : tail;
        index_.by_tail.try_emplace(kept_tail, arena).first->second.push_back({id, key_path});
    }
    if (const std::string collapsed = domain::collapse_whitespace(title); !collapsed.empty()) {
        const std::string_view kept_artist = keep(domain::collapse_whitespace(artist));
        index_.by_title.try_emplace(keep(collapsed), arena)
            .first->second.push_back({kept_artist, id, duration_ms});
    }
    index_.by_path.insert_or_assign(keep(path), id);
}

TrackMatchIndex build_track_match_index(std::vector<MatchTrackRow> rows) {
    // The query gives ascending ids; the lists and the path table's last-wins rule rely on it.
    const auto by_id = [](const MatchTrackRow& a, const MatchTrackRow& b) { return a.id < b.id; };
    if (!std::is_sorted(rows.begin(), rows.end(), by_id)) {
        std::stable_sort(rows.begin(), rows.end(), by_id);
    }
    TrackMatchIndexBuilder builder(rows.size());
    for (const auto& row : rows) {
        builder.add(row.id, row.file_key ? std::string_view(*row.file_key) : std::string_view(),
                    row.path, row.title, row.artist_text, row.duration_ms);
    }
    return std::move(builder).finish();
}

}  // namespace zuno::store
