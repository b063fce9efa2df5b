#pragma once
// The Genres screen's list: every genre with a present track, its counts, total duration and
// the few cover hashes of its card.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "zuno/store/store.hpp"

namespace zuno::store {

// How many cover hashes a genre's card shows; written into the statement as a constant.
inline constexpr int kGenreCoverLimit = 4;

struct GenreRow {
    std::int64_t genre_id = 0;
    std::string genre;             // the stored name
    std::int32_t track_count = 0;  // present tracks linked to the genre
    std::int32_t album_count = 0;  // distinct albums among them
    std::int64_t duration_ms = 0;
    // The smallest distinct non-empty cover hashes of those tracks, joined by ","; none when
    // no track has a cover.
    std::optional<std::string> cover_hashes;
    bool operator==(const GenreRow&) const = default;
};

// Ordered by name with ASCII case ignored, then by id. Reads on the reader pool; a failing
// statement or row, a count beyond 32 bits included, fails with "DB_LIST_GENRES_FAILED" and no
// rows.
std::expected<std::vector<GenreRow>, StoreError> list_genres(const Store& store);

// The hashes of `cover_hashes`, split at ",", empty pieces dropped; none for an absent column.
std::vector<std::string> split_genre_cover_hashes(const std::optional<std::string>& joined);

}  // namespace zuno::store
