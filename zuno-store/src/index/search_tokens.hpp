#pragma once
// The tokens of the two full-text tables in memory, as the tables' own tokenizers make them:
// for every term its rows with the term's weighted count there, every row's token count and
// whether its track is present. With these the ranking the full-text queries of the search box
// order by (bm25) is worked out without ranking every match inside SQLite.
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "index/fts_tokenizers.hpp"
#include "index/search_fields.hpp"
#include "lib/sqlite/connection.hpp"

namespace zuno::store::index {

// One full-text table: its rows by rowid, and each term's postings.
struct TokenTable {
    std::vector<std::int64_t> ids;      // the rowids (track ids), ascending
    std::vector<std::uint32_t> sizes;   // the tokens of each row
    std::vector<std::uint8_t> present;  // 1 when the row's track is there and its root online
    std::int64_t total_tokens = 0;
    std::vector<std::string> terms;     // bytewise ascending
    std::vector<std::uint32_t> starts;  // postings of term i: [starts[i], starts[i + 1])
    std::vector<std::uint32_t> rows;    // row positions, ascending within a term
    std::vector<std::uint32_t> counts;  // the term's weighted count in that row
    std::vector<double> length_norms;   // bm25's length norm of each row

    // The terms beginning with `prefix`, as a half-open range of term positions.
    std::pair<std::size_t, std::size_t> prefix_range(std::string_view prefix) const;
    // The position of `term`, or terms.size() when absent.
    std::size_t find(std::string_view term) const;
    std::size_t bytes() const;
    bool operator==(const TokenTable&) const = default;
};

struct SearchTokens {
    TokenTable words;                        // tracks_fts, columns weighted as the search ranks
    TokenTable trigrams;                     // tracks_trigram
    std::vector<std::string> trigram_texts;  // the indexed text of each trigrams row
    // The folded form (`fold_search_text`) of every trigram text that is not plain ASCII, by
    // row (`folded_rows` ascending); plain ASCII folds by lowering A-Z, cheaper than a look-up.
    std::vector<std::uint32_t> folded_rows;
    SearchFields::Texts folded_texts;       // one text per entry of `folded_rows`
    std::vector<std::int64_t> present_ids;  // the present tracks (file there, root online)
    std::unique_ptr<FtsTokenizers> tokenizers;

    // The folded text of trigram row `row`, when it is held.
    std::optional<std::string_view> folded_trigram_text(std::uint32_t row) const;
    std::size_t bytes() const;
};

// The search tokens in two steps: the rows of both tables and the present tracks read inside
// the caller's read transaction, then the tables built from those rows on threads of their own,
// so that the connection is free for other reads meanwhile.
class SearchTokensBuild {
  public:
    // Reads the rows and starts building from them.
    static std::expected<SearchTokensBuild, sqlite::Error> start(sqlite::Connection& connection);
    SearchTokensBuild(SearchTokensBuild&&) noexcept;
    SearchTokensBuild& operator=(SearchTokensBuild&&) noexcept;
    ~SearchTokensBuild();  // waits for the threads

    // Waits for the build, once. `took`, when given, gets the time from the start of the read
    // to the end of the build.
    std::expected<std::shared_ptr<const SearchTokens>, sqlite::Error> finish(
        std::chrono::nanoseconds* took = nullptr);

  private:
    struct Work;
    explicit SearchTokensBuild(std::unique_ptr<Work> work);
    std::unique_ptr<Work> work_;
};

// Reads both tables inside the caller's read transaction and waits for their build.
std::expected<std::shared_ptr<const SearchTokens>, sqlite::Error> read_search_tokens(
    sqlite::Connection& connection);

}  // namespace zuno::store::index
