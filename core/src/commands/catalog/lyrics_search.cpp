// lyrics_search: songs found by the words of their lyrics, from the lyrics search index.
#include "zuno/core/lyrics_index/lyrics_search.hpp"
#include "zuno/core/commands/catalog/catalog_commands.hpp"
#include "zuno/core/ipc/app_state.hpp"
#include "zuno/core/ipc/declarations/lyrics.hpp"
#include "zuno/core/ipc/validate.hpp"

namespace zuno::core::catalog {

// Both arguments are decoded before anything is checked, so a malformed limit is reported even
// when the query is too long.
ipc::CommandResult lyrics_search(ipc::CommandCall& call) {
    auto state = call.state<ipc::AppState>();
    if (!state) {
        return std::unexpected(std::move(state.error()));
    }
    auto query = call.arg(ipc::cmd::lyrics_search::query);
    if (!query) {
        return std::unexpected(std::move(query.error()));
    }
    auto limit = call.arg(ipc::cmd::lyrics_search::limit);
    if (!limit) {
        return std::unexpected(std::move(limit.error()));
    }
    // The length first, whatever the setting.
    if (auto checked = ipc::ensure_max_chars(*query, lyrics_index::kMaxLyricsQueryChars, "query");
        !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    // Without an index the answer is a default, empty result and not an error. An over-long query
    // has already failed by this point, so it is rejected with or without an index.
    if (!(*state)->lyrics_index) {
        return ipc::JsonReply{domain::wire::write_json(domain::LyricsSearchDto{})};
    }
    // The limit is handed on as decoded; search_lyrics decides how to treat its range.
    auto answer = lyrics_index::search_lyrics(*(*state)->lyrics_index, *query, *limit);
    if (!answer) {
        return std::unexpected(std::move(answer.error()));
    }
    return ipc::JsonReply{domain::wire::write_json(*answer)};
}

}  // namespace zuno::core::catalog
