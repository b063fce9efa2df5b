#pragma once
// What the lyrics search ranks from, kept in memory between searches: every indexed row's
// length, and per phrase of a query the rows it matches with its instances in each. All of it
// belongs to one state of the index, named by the index's own structure and totals records
// (which every committed change to the index rewrites); a search that finds the index in another
// state drops everything kept. The one exception: when the store's writer rewrites a row it
// names the state before and after its commit, and what is kept moves on to the state after,
// with that row marked to be read again by the next search that uses it (a change made any other
// way, or a row rewritten while something else committed, still drops everything). The phrases
// share a byte cap; the least recently used goes first.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::index {
class FtsTokenizers;
}

namespace zuno::store::lyrics_index {

// Ascending row ids, each with the phrase's instances in that row.
struct PhraseRows {
    std::vector<std::int64_t> ids;
    std::vector<std::uint32_t> instances;
    std::size_t bytes() const { return ids.capacity() * 8 + instances.capacity() * 4; }
};

// Every indexed row's tokens by ascending id, and the table's rows and tokens as the full-text
// module counts them for bm25.
struct RowLengths {
    std::vector<std::int64_t> ids;
    std::vector<std::uint32_t> tokens;
    std::int64_t rows = 0;
    std::int64_t total_tokens = 0;
    std::size_t bytes() const { return ids.capacity() * 8 + tokens.capacity() * 4; }
};

inline constexpr std::size_t kLyricsRankCacheBytes = std::size_t{32} << 20;
// Rows rewritten by the store's writer that are read again into what is kept; past this many
// since a phrase (or the lengths) was read, it is read again whole, and past this many rewrites
// kept at all, everything is dropped.
inline constexpr std::size_t kMostRewrittenRows = 256;
// Up to this many postings read (the best rows times the rows of the query's phrases), the best
// rows' snippets are made by a query of the index per row, which reads the phrases' lists for
// each; beyond, over a private table of those rows alone.
inline constexpr std::size_t kSnippetsPerRowPostings = 250'000;
// A query whose phrases match this many rows or fewer in all is ranked through the index, which
// steps through so few matches faster than the rows' snippets are made here.
inline constexpr std::size_t kRankedThroughIndexRows = 10'000;
// The best rows' snippets are made over up to this many private tables side by side, each on a
// thread of its own: one table for every `kSnippetRowsPerTable` rows or part of them, the rows
// shared evenly.
inline constexpr std::size_t kMostSnippetTables = 8;
inline constexpr std::size_t kSnippetRowsPerTable = 25;

// The private tables a search makes its snippets over: the machine's cores, up to the most.
std::size_t default_snippet_tables();

// Something kept, and the rows rewritten since it was read (ascending, each once), which the
// caller reads again before using it. Null rows when nothing is kept.
template <class Rows>
struct Kept {
    std::shared_ptr<const Rows> rows;
    std::vector<std::int64_t> rewritten;
};

class LyricsRankCache {
  public:
    explicit LyricsRankCache(std::size_t phrase_byte_cap = kLyricsRankCacheBytes,
                             std::size_t per_row_snippet_postings = kSnippetsPerRowPostings,
                             std::size_t ranked_through_index_rows = kRankedThroughIndexRows,
                             std::size_t snippet_tables = default_snippet_tables());
    ~LyricsRankCache();
    LyricsRankCache(const LyricsRankCache&) = delete;
    LyricsRankCache& operator=(const LyricsRankCache&) = delete;

    // What is kept for the index in `state`; null when nothing is (and everything kept for
    // another state is dropped).
    Kept<RowLengths> lengths(std::string_view state);
    Kept<PhraseRows> phrase(std::string_view state, std::string_view phrase);
    // Each replaces what was kept for the same thing.
    void keep_lengths(std::string_view state, std::shared_ptr<const RowLengths> lengths);
    // A phrase larger than the whole cap is not kept.
    void keep_phrase(std::string_view state, std::string_view phrase,
                     std::shared_ptr<const PhraseRows> rows);
    // The store's writer changed row `row` alone, taking the index from state `before` to
    // `after`: what is kept for `before` moves on to `after`, with `row` to be read again.
    // Nothing changes when nothing is kept for `before`.
    void note_rewrite(std::string_view before, std::string_view after, std::int64_t row);

    std::size_t phrase_bytes() const;
    // How many rewrites moved what is kept on to the state after them.
    std::uint64_t rewrites_followed() const;
    std::size_t per_row_snippet_postings() const { return per_row_snippet_postings_; }
    std::size_t ranked_through_index_rows() const { return ranked_through_index_rows_; }

    // The index's word tokenizer, opened on first use; null when it could not be opened.
    const index::FtsTokenizers* tokenizers();

    // Private in-memory connections for making snippets, each opened on first use and used only
    // by the search that holds it: up to `most` of those free now (at least one, waited for
    // when none is). Each is given back when its lock ends.
    struct SnippetTable {
        std::unique_lock<std::mutex> lock;
        sqlite::Connection* connection = nullptr;
    };
    std::expected<std::vector<SnippetTable>, sqlite::Error> snippet_tables(std::size_t most);
    std::size_t snippet_table_count() const { return snippet_slots_.size(); }

  private:
    struct Entry {
        std::string phrase;
        std::shared_ptr<const PhraseRows> rows;
        std::uint64_t rewrites_seen = 0;  // how many rewrites had been noted when it was read
    };

    // Drops everything when `state` is not the one kept. Called with the mutex held.
    void move_to(std::string_view state);
    void drop_all();
    // The rows rewritten after the first `seen` rewrites noted; nothing when there are too many.
    std::optional<std::vector<std::int64_t>> rewritten_since(std::uint64_t seen) const;
    void erase(std::list<Entry>::iterator entry);

    mutable std::mutex mutex_;
    std::size_t cap_;
    std::size_t per_row_snippet_postings_;
    std::size_t ranked_through_index_rows_;
    std::string state_;
    std::shared_ptr<const RowLengths> lengths_;
    std::uint64_t lengths_seen_ = 0;
    // The rows rewritten since what is kept was dropped last, in the order noted; the first of
    // them is rewrite number `rewrites_dropped_` (counted from 0).
    std::vector<std::int64_t> rewrites_;
    std::uint64_t rewrites_dropped_ = 0;
    std::uint64_t rewrites_followed_ = 0;
    std::list<Entry> recent_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> by_phrase_;
    std::size_t phrase_bytes_ = 0;

    std::mutex tokenizers_mutex_;
    std::unique_ptr<index::FtsTokenizers> tokenizers_;
    bool tokenizers_tried_ = false;

    struct SnippetSlot {
        std::mutex mutex;
        std::optional<sqlite::Connection> connection;
    };
    std::vector<std::unique_ptr<SnippetSlot>> snippet_slots_;
};

}  // namespace zuno::store::lyrics_index
