#include "search/trigram_ranking.hpp"

#include "lib/sqlite/rows.hpp"

namespace zuno::store::search {

// The matches are ranked keeping only the best `count` while they are read, instead of every
// match being sorted with its position lists, and the indexed text is then read for those rows
// alone. Equal ranks fall by rowid, the order the full sort of the matches (read in rowid order,
// and stable) leaves them in.
std::expected<std::vector<std::tuple<std::int64_t, std::string>>, sqlite::Error>
ranked_trigram_rows(sqlite::Connection& connection, const std::string& expression,
                    std::int64_t count) {
    auto ids = sqlite::collect_rows(connection, kRankedTrigramIds, sqlite::column<std::int64_t>(0),
                                    expression, count);
    if (!ids)
        return std::unexpected(ids.error());
    auto text_of = connection.prepare("SELECT text FROM tracks_trigram WHERE rowid = ?1");
    if (!text_of)
        return std::unexpected(text_of.error());
    std::vector<std::tuple<std::int64_t, std::string>> rows;
    rows.reserve(ids->size());
    for (const auto id : *ids) {
        text_of->reset();
        if (auto bound = text_of->bind(1, id); !bound)
            return std::unexpected(bound.error());
        auto text = sqlite::one_value<std::string>(*text_of, "no indexed text of a ranked row");
        if (!text)
            return std::unexpected(text.error());
        rows.emplace_back(id, std::move(*text));
    }
    return rows;
}

}  // namespace zuno::store::search
