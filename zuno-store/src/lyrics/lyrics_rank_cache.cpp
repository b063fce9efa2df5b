/*
 * Keeps index readings in memory under one mutex and hands them out as shared pointers, so a
 * search can go on using rows that another thread evicts meanwhile. Lookups and stores first pass
 * through `move_to`, which empties the cache when the caller's state differs from the kept one.
 * `note_rewrite` instead advances the state and appends the row to a log; each kept item remembers
 * its position in that log, and `rewritten_since` turns the position into the rows to read again.
 * The tokenizer and the snippet connections have locks of their own, so opening them does not hold
 * up lookups.
 */
#include "lyrics/lyrics_rank_cache.hpp"

#include <algorithm>
#include <thread>

#include "index/fts_tokenizers.hpp"

namespace zuno::store::lyrics_index {

std::size_t default_snippet_tables() {
    // `hardware_concurrency` may return 0 when the count is unknown, which gives 1 here; 16 cores
    // give 8.
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostSnippetTables);
}

LyricsRankCache::LyricsRankCache(std::size_t phrase_byte_cap, std::size_t per_row_snippet_postings,
                                 std::size_t ranked_through_index_rows, std::size_t snippet_tables)
    : cap_(phrase_byte_cap)
    , per_row_snippet_postings_(per_row_snippet_postings)
    , ranked_through_index_rows_(ranked_through_index_rows) {
    // At least one slot is made even for a count of 0, because `snippet_tables` falls back on the
    // first one.
    for (std::size_t i = 0; i < std::max<std::size_t>(snippet_tables, 1); ++i)
        snippet_slots_.push_back(std::make_unique<SnippetSlot>());
}

// Defined here, where `FtsTokenizers` is a complete type; the header only declares it, and the
// `unique_ptr` needs the full type to delete it.
LyricsRankCache::~LyricsRankCache() = default;

void LyricsRankCache::drop_all() {
    lengths_.reset();
    recent_.clear();
    by_phrase_.clear();
    phrase_bytes_ = 0;
    // Numbering carries on across drops, so a rewrite's number is never used again. The size must
    // be added before the log is cleared.
    rewrites_dropped_ += rewrites_.size();
    rewrites_.clear();
}

void LyricsRankCache::move_to(std::string_view state) {
    if (state == state_)
        return;
    state_ = std::string(state);
    drop_all();
}

std::optional<std::vector<std::int64_t>> LyricsRankCache::rewritten_since(
    std::uint64_t seen) const {
    const std::uint64_t noted = rewrites_dropped_ + rewrites_.size();
    if (seen < rewrites_dropped_ || noted - seen > kMostRewrittenRows)
        return std::nullopt;
    // With 10 dropped and 5 logged (numbers 10 to 14), a `seen` of 12 skips two entries and
    // returns the rows of rewrites 12, 13 and 14.
    std::vector<std::int64_t> rows(
        rewrites_.begin() + static_cast<std::ptrdiff_t>(seen - rewrites_dropped_), rewrites_.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void LyricsRankCache::erase(std::list<Entry>::iterator entry) {
    phrase_bytes_ -= entry->rows->bytes() + entry->phrase.size();
    // The map entry goes first, since its key is read from the list node that the next line
    // destroys.
    by_phrase_.erase(entry->phrase);
    recent_.erase(entry);
}

Kept<RowLengths> LyricsRankCache::lengths(std::string_view state) {
    const std::lock_guard lock(mutex_);
    move_to(state);
    if (!lengths_)
        return {};
    auto rewritten = rewritten_since(lengths_seen_);
    if (!rewritten) {
        lengths_.reset();
        return {};
    }
    return {lengths_, std::move(*rewritten)};
}

Kept<PhraseRows> LyricsRankCache::phrase(std::string_view state, std::string_view phrase) {
    const std::lock_guard lock(mutex_);
    move_to(state);
    const auto found = by_phrase_.find(std::string(phrase));
    if (found == by_phrase_.end())
        return {};
    auto rewritten = rewritten_since(found->second->rewrites_seen);
    if (!rewritten) {
        erase(found->second);
        return {};
    }
    // Splicing moves the node without invalidating its iterator, so `by_phrase_` needs no update.
    recent_.splice(recent_.begin(), recent_, found->second);
    return {found->second->rows, std::move(*rewritten)};
}

void LyricsRankCache::keep_lengths(std::string_view state,
                                   std::shared_ptr<const RowLengths> lengths) {
    const std::lock_guard lock(mutex_);
    move_to(state);
    lengths_ = std::move(lengths);
    // `move_to` has just made `state` current, so the rewrites noted so far are already in these
    // lengths and only later ones need reading again.
    lengths_seen_ = rewrites_dropped_ + rewrites_.size();
}

void LyricsRankCache::keep_phrase(std::string_view state, std::string_view phrase,
                                  std::shared_ptr<const PhraseRows> rows) {
    const std::lock_guard lock(mutex_);
    move_to(state);
    // The old entry goes before the size check, so an oversized replacement leaves the phrase not
    // kept at all.
    if (const auto found = by_phrase_.find(std::string(phrase)); found != by_phrase_.end())
        erase(found->second);
    const std::size_t bytes = rows->bytes() + phrase.size();
    if (bytes > cap_)
        return;
    while (phrase_bytes_ + bytes > cap_ && !recent_.empty())
        erase(std::prev(recent_.end()));
    recent_.push_front(
        Entry{std::string(phrase), std::move(rows), rewrites_dropped_ + rewrites_.size()});
    by_phrase_.emplace(recent_.front().phrase, recent_.begin());
    phrase_bytes_ += bytes;
}

void LyricsRankCache::note_rewrite(std::string_view before, std::string_view after,
                                   std::int64_t row) {
    const std::lock_guard lock(mutex_);
    // A `before` other than the kept state means something else changed the index in between; the
    // state is left alone, and the next lookup under a different one drops everything.
    if (before != state_ || before == after)
        return;
    state_ = std::string(after);
    if (rewrites_.size() >= kMostRewrittenRows) {
        drop_all();
        return;
    }
    rewrites_.push_back(row);
    ++rewrites_followed_;
}

std::uint64_t LyricsRankCache::rewrites_followed() const {
    const std::lock_guard lock(mutex_);
    return rewrites_followed_;
}

std::size_t LyricsRankCache::phrase_bytes() const {
    const std::lock_guard lock(mutex_);
    return phrase_bytes_;
}

const index::FtsTokenizers* LyricsRankCache::tokenizers() {
    const std::lock_guard lock(tokenizers_mutex_);
    if (!tokenizers_tried_) {
        // Set before the attempt, so a failed open is not tried again and later calls return null.
        tokenizers_tried_ = true;
        if (auto opened = index::FtsTokenizers::open())
            tokenizers_ = std::move(*opened);
    }
    return tokenizers_.get();
}

std::expected<std::vector<LyricsRankCache::SnippetTable>, sqlite::Error>
LyricsRankCache::snippet_tables(std::size_t most) {
    std::vector<SnippetTable> taken;
    const auto open = [&](SnippetSlot& slot,
                          std::unique_lock<std::mutex> lock) -> std::expected<void, sqlite::Error> {
        if (!slot.connection) {
            auto opened = sqlite::Connection::open(":memory:", sqlite::OpenMode::ReadWriteCreate);
            if (!opened)
                return std::unexpected(opened.error());
            slot.connection.emplace(std::move(*opened));
        }
        taken.push_back(SnippetTable{std::move(lock), &*slot.connection});
        return {};
    };
    for (const auto& slot : snippet_slots_) {
        if (taken.size() >= most)
            break;
        // Busy slots are passed over without waiting, so the caller may get fewer than `most`.
        std::unique_lock lock(slot->mutex, std::try_to_lock);
        if (!lock.owns_lock())
            continue;
        if (auto opened = open(*slot, std::move(lock)); !opened)
            return std::unexpected(opened.error());
    }
    if (taken.empty() && most > 0) {
        // Blocks only while holding no other slot, so two searches cannot wait on each other's
        // tables.
        if (auto opened =
                open(*snippet_slots_.front(), std::unique_lock(snippet_slots_.front()->mutex));
            !opened)
            return std::unexpected(opened.error());
    }
    return taken;
}

}  // namespace zuno::store::lyrics_index
