#pragma once
// The pieces of the typo-tolerant fallback that the statements and the catalogue index share:
// which words it looks for, how many rows it takes, and how it scores the rows it found.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "zuno/store/search_syntax.hpp"

namespace zuno::store::search {

// Fewer full-text matches than this turn the fallback on.
inline constexpr std::int64_t kProbeSize = 5;
// The best-ranked trigram rows that are scored.
inline constexpr std::int64_t kTrigramQuerySize = 300;
// The scored rows kept.
inline constexpr std::size_t kMaxTrigramHits = 200;

struct FallbackWords {
    std::vector<std::string> long_words;   // folded words of 3 or more characters
    std::vector<std::string> query_words;  // every folded word that is not empty
};

FallbackWords fallback_words(const SearchQuery& terms);

// A ranked row of the trigram table: its id and its indexed text, held by the caller, with the
// text's folded form where the caller holds that too.
struct TrigramRow {
    std::int64_t id;
    std::string_view text;
    std::optional<std::string_view> folded = std::nullopt;
};

// The ids of the rows that score, best score first, equal scores in the rows' order, at most
// `kMaxTrigramHits`.
std::vector<std::int64_t> scored_trigram_hits(std::span<const TrigramRow> rows,
                                              const std::vector<std::string>& query_words);
// The same over rows (id, indexed text) as the trigram query reads them.
std::vector<std::int64_t> scored_trigram_hits(
    const std::vector<std::tuple<std::int64_t, std::string>>& rows,
    const std::vector<std::string>& query_words);

}  // namespace zuno::store::search
