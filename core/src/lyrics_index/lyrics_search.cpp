/*
 * Answers a lyrics search from the index, together with a count of the lyrics still pending. A
 * closed index ends the call at once with the default answer. Otherwise the pending count runs on
 * a second thread while this one searches, and the two results meet in one answer before
 * returning. A store error from either side becomes an AppError, and no partial answer is given.
 */
#include "zuno/core/lyrics_index/lyrics_search.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

#include "zuno/domain/thread_name.hpp"
#include "zuno/store/lyrics_search.hpp"
#include "zuno/store/search_syntax.hpp"

namespace zuno::core::lyrics_index {

std::int64_t lyrics_hit_limit(std::optional<std::uint32_t> limit) {
    // A missing limit takes the default. The result stays from 1 to kMaxLyricsHits, so a limit of
    // 0 asks for 1 hit.
    return std::clamp<std::int64_t>(limit.value_or(kDefaultLyricsHits), 1, kMaxLyricsHits);
}

std::string lyrics_match_text(std::string_view query) {
    std::string match;
    store::SearchWords words(query);
    // Terms are joined by one space. A query that yields no term gives an empty text, which
    // search_lyrics takes as nothing to search.
    while (auto term = store::lyrics_match_expression(words)) {
        if (!match.empty()) {
            match.push_back(' ');
        }
        match += *term;
    }
    return match;
}

std::expected<domain::LyricsSearchDto, domain::AppError> search_lyrics(
    const LyricsIndexHandle& handle, std::string_view query, std::optional<std::uint32_t> limit) {
    domain::LyricsSearchDto answer;
    if (!handle.index_for_search()) {
        return answer;
    }
    answer.enabled = true;
    const std::int64_t hit_limit = lyrics_hit_limit(limit);
    // The pending count is counted beside the search, on a reader of its own: once anything was
    // committed it reads the whole lyrics list again, which then costs about what the search does.
    std::optional<std::expected<std::int64_t, store::StoreError>> pending;
    // pending is declared before the thread that writes it, so on the early return below the
    // jthread destructor joins while pending still exists.
    std::jthread counting([&] {
        domain::set_current_thread_name("zuno-store-read");
        pending = store::count_pending_lyrics(handle.store());
    });
    if (const auto match = lyrics_match_text(query); !match.empty()) {
        auto hits = store::search_lyrics_index(handle.store(), match, hit_limit);
        if (!hits) {
            return std::unexpected(store::store_error_to_app_error(std::move(hits.error())));
        }
        answer.hits.reserve(hits->size());
        for (auto& hit : *hits) {
            answer.hits.push_back({hit.track_id, std::move(hit.snippet)});
        }
    }
    // pending has no value until the thread has run, so the join must come before it is read.
    counting.join();
    if (!*pending) {
        return std::unexpected(store::store_error_to_app_error(std::move(pending->error())));
    }
    answer.pending = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(**pending, 0, std::numeric_limits<std::uint32_t>::max()));
    return answer;
}

}  // namespace zuno::core::lyrics_index
