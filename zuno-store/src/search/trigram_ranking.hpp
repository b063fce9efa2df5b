#pragma once
// The rows of the trigram index that rank best for a trigram expression, with their indexed
// text: the typo-tolerant fallback's query.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::search {

// The ids of the best-ranked rows, ranked keeping only the best ?2 while the matches are read.
inline constexpr std::string_view kRankedTrigramIds =
    "SELECT rowid FROM tracks_trigram WHERE tracks_trigram MATCH ?1 ORDER BY rank, rowid LIMIT ?2";

// At most `count` rows (rowid, text) of `tracks_trigram` matching `expression`, best rank first,
// equal ranks by rowid: the rows and order of "... ORDER BY rank LIMIT count".
std::expected<std::vector<std::tuple<std::int64_t, std::string>>, sqlite::Error>
ranked_trigram_rows(sqlite::Connection& connection, const std::string& expression,
                    std::int64_t count);

}  // namespace zuno::store::search
