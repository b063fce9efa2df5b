#include "lyrics/lyrics_cached_ranking.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include "index/bm25_constants.hpp"
#include "index/fts_tokenizers.hpp"
#include "lib/sqlite/rows.hpp"
#include "lib/sqlite/transaction.hpp"
#include "lyrics/fts5_function.hpp"
#include "lyrics/fts5_varint.hpp"
#include "zuno/domain/thread_name.hpp"

namespace zuno::store::lyrics_index {
namespace {

// The full-text function that hands each row of a one-phrase query to the reading under way;
// the connection's client data under its name marks it as added.
constexpr const char* kCollectFunction = "zuno_lyrics_phrase_rows";
// The connection's client data under this name is the reading under way, while its statement
// runs.
constexpr const char* kCollectSlot = "zuno lyrics phrase rows";
// The index's own records: its totals (rows and tokens) and its structure (the segments it is
// made of, and a count of every segment ever written).
constexpr std::int64_t kTotalsRecord = 1;
constexpr std::int64_t kStructureRecord = 10;
// The private table the snippets are made in: the index's column count and tokenizer.
constexpr std::string_view kSnippetTable =
    "CREATE VIRTUAL TABLE IF NOT EXISTS hits USING fts5(text, tokenize = 'unicode61 "
    "remove_diacritics 2')";

// The index's state: its totals and structure records, byte for byte, and the totals read.
struct IndexState {
    std::string key;
    std::int64_t rows = 0;
    std::int64_t tokens = 0;
};

std::expected<IndexState, sqlite::Error> index_state(sqlite::Connection& connection) {
    auto statement = connection.prepare(
        "SELECT id, block FROM lyrics_fts_data WHERE id IN (?1, ?2) ORDER BY id");
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind_all(kTotalsRecord, kStructureRecord); !bound)
        return std::unexpected(bound.error());
    IndexState state;
    auto visited = sqlite::visit_rows(
        *statement, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            auto block = row.blob_at(1);
            if (!id || !block)
                return std::unexpected(!id ? id.error() : block.error());
            state.key += std::to_string(*id) + ":" + std::to_string(block->size()) + ":";
            state.key.append(reinterpret_cast<const char*>(block->data()), block->size());
            if (*id == kTotalsRecord && !block->empty()) {
                std::size_t at = 0;
                const auto rows = read_varint(*block, at);
                const auto tokens = read_varint(*block, at);
                if (!rows || !tokens)
                    return std::unexpected(corrupt_index("lyrics index totals"));
                state.rows = *rows;
                state.tokens = *tokens;
            }
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    return state;
}

std::expected<std::shared_ptr<const RowLengths>, sqlite::Error> read_lengths(
    sqlite::Connection& connection, const IndexState& state) {
    auto statement = connection.prepare("SELECT id, sz FROM lyrics_fts_docsize ORDER BY id");
    if (!statement)
        return std::unexpected(statement.error());
    auto lengths = std::make_shared<RowLengths>();
    lengths->rows = state.rows;
    lengths->total_tokens = state.tokens;
    auto visited = sqlite::visit_rows(
        *statement, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            auto blob = row.blob_at(1);
            if (!id || !blob)
                return std::unexpected(!id ? id.error() : blob.error());
            std::size_t at = 0;
            const auto tokens = read_varint(*blob, at);
            if (!tokens || *tokens < 0)
                return std::unexpected(corrupt_index("lyrics row length"));
            lengths->ids.push_back(*id);
            lengths->tokens.push_back(static_cast<std::uint32_t>(*tokens));
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    lengths->ids.shrink_to_fit();
    lengths->tokens.shrink_to_fit();
    return lengths;
}

// The reading of one phrase's rows, fed by the statement's function.
struct PhraseReading {
    PhraseRows rows;
    std::optional<sqlite::Error> error;
};

void collect_phrase_row(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context,
                        int, sqlite3_value**) {
    auto* reading = static_cast<PhraseReading*>(
        sqlite3_get_clientdata(sqlite3_context_db_handle(context), kCollectSlot));
    if (reading == nullptr) {
        sqlite3_result_error(context, "the lyrics phrase rows are read only by the lyrics search",
                             -1);
        return;
    }
    const std::int64_t id = api->xRowid(fts);
    if (api->xPhraseCount(fts) != 1 ||
        (!reading->rows.ids.empty() && id <= reading->rows.ids.back())) {
        reading->error = corrupt_index("lyrics phrase rows not one phrase in ascending ids");
        sqlite3_result_error_code(context, SQLITE_CORRUPT);
        return;
    }
    // The phrase's instances in the row are the positions in its list, as bm25 counts them.
    Fts5PhraseIter at{};
    int column = 0;
    int offset = 0;
    std::uint32_t instances = 0;
    if (const int rc = api->xPhraseFirst(fts, 0, &at, &column, &offset); rc != SQLITE_OK) {
        sqlite3_result_error_code(context, rc);
        return;
    }
    for (; column >= 0; api->xPhraseNext(fts, &at, &column, &offset))
        ++instances;
    reading->rows.ids.push_back(id);
    reading->rows.instances.push_back(instances);
    sqlite3_result_null(context);
}

std::expected<std::shared_ptr<const PhraseRows>, sqlite::Error> read_phrase(
    sqlite::Connection& connection, std::string_view phrase) {
    if (auto added = add_fts5_function(connection, kCollectFunction, collect_phrase_row,
                                       "lyrics phrase function not added");
        !added)
        return std::unexpected(added.error());
    PhraseReading reading;
    {
        const LentToFunction lent(connection, kCollectSlot, &reading);
        auto statement = connection.prepare(
            "SELECT zuno_lyrics_phrase_rows(lyrics_fts) FROM lyrics_fts WHERE lyrics_fts MATCH "
            "?1");
        if (!statement)
            return std::unexpected(statement.error());
        if (auto bound = statement->bind_all(phrase); !bound)
            return std::unexpected(bound.error());
        for (;;) {
            auto more = statement->step();
            if (!more)
                return std::unexpected(reading.error ? *reading.error : more.error());
            if (!*more)
                break;
        }
    }
    reading.rows.ids.shrink_to_fit();
    reading.rows.instances.shrink_to_fit();
    return std::make_shared<const PhraseRows>(std::move(reading.rows));
}

// `kept` with each of `rewritten` (ascending) replaced by its entry in `fresh` (ascending ids,
// a subset of `rewritten`), or left out when `fresh` has none: the rows as read again.
template <class Value>
void merge_rewritten(const std::vector<std::int64_t>& kept_ids, const std::vector<Value>& kept,
                     const std::vector<std::int64_t>& rewritten,
                     const std::vector<std::int64_t>& fresh_ids, const std::vector<Value>& fresh,
                     std::vector<std::int64_t>& ids, std::vector<Value>& values) {
    ids.reserve(kept_ids.size() + fresh_ids.size());
    values.reserve(kept_ids.size() + fresh_ids.size());
    std::size_t r = 0;
    std::size_t f = 0;
    for (std::size_t k = 0; k <= kept_ids.size(); ++k) {
        const bool end = k == kept_ids.size();
        // The fresh rows before this kept one.
        while (f < fresh_ids.size() && (end || fresh_ids[f] <= kept_ids[k])) {
            ids.push_back(fresh_ids[f]);
            values.push_back(fresh[f]);
            ++f;
        }
        if (end)
            break;
        while (r < rewritten.size() && rewritten[r] < kept_ids[k])
            ++r;
        if (r < rewritten.size() && rewritten[r] == kept_ids[k])
            continue;  // read again: in `fresh` or gone
        ids.push_back(kept_ids[k]);
        values.push_back(kept[k]);
    }
    ids.shrink_to_fit();
    values.shrink_to_fit();
}

// Runs a statement of one id parameter again for `id`: whether it gave a row.
std::expected<bool, sqlite::Error> step_for_id(sqlite::Statement& statement, std::int64_t id) {
    statement.reset();
    if (auto bound = statement.bind_all(id); !bound)
        return std::unexpected(bound.error());
    return statement.step();
}

// The lengths with the rewritten rows read again from the index, and the totals of `state`.
std::expected<std::shared_ptr<const RowLengths>, sqlite::Error> lengths_read_again(
    sqlite::Connection& connection, const IndexState& state, const RowLengths& kept,
    const std::vector<std::int64_t>& rewritten) {
    auto select = connection.prepare("SELECT sz FROM lyrics_fts_docsize WHERE id = ?1");
    if (!select)
        return std::unexpected(select.error());
    std::vector<std::int64_t> fresh_ids;
    std::vector<std::uint32_t> fresh_tokens;
    for (const auto id : rewritten) {
        auto found = step_for_id(*select, id);
        if (!found)
            return std::unexpected(found.error());
        if (!*found)
            continue;
        auto blob = select->blob_at(0);
        if (!blob)
            return std::unexpected(blob.error());
        std::size_t at = 0;
        const auto tokens = read_varint(*blob, at);
        if (!tokens || *tokens < 0)
            return std::unexpected(corrupt_index("lyrics row length"));
        fresh_ids.push_back(id);
        fresh_tokens.push_back(static_cast<std::uint32_t>(*tokens));
    }
    auto lengths = std::make_shared<RowLengths>();
    lengths->rows = state.rows;
    lengths->total_tokens = state.tokens;
    merge_rewritten(kept.ids, kept.tokens, rewritten, fresh_ids, fresh_tokens, lengths->ids,
                    lengths->tokens);
    return lengths;
}

// The private table made on `table` when it is not there yet, and the `count` rows `row(i)`
// gives (an id and its text) added in a transaction, returned for the caller to hold while it
// reads them: ending unfinished, it rolls them back, so they are matched in the module's buffer
// of pending rows, never written out as a segment, and the table is empty for the next search.
template <class Row>
std::expected<sqlite::Transaction, sqlite::Error> filled_snippet_table(sqlite::Connection& table,
                                                                       std::size_t count,
                                                                       Row&& row) {
    if (auto made = table.exec(kSnippetTable); !made)
        return std::unexpected(made.error());
    auto transaction = sqlite::Transaction::begin(table);
    if (!transaction)
        return std::unexpected(transaction.error());
    auto insert = table.prepare("INSERT INTO hits (rowid, text) VALUES (?1, ?2)");
    if (!insert)
        return std::unexpected(insert.error());
    for (std::size_t i = 0; i < count; ++i) {
        const auto [id, text] = row(i);
        insert->reset();
        if (auto bound = insert->bind_all(id, text); !bound)
            return std::unexpected(bound.error());
        if (auto ran = insert->run(); !ran)
            return std::unexpected(ran.error());
    }
    return transaction;
}

// A phrase kept from before some rows were rewritten, and what it is once they are read again.
struct StalePhrase {
    std::string_view phrase;
    Kept<PhraseRows> kept;
    std::shared_ptr<const PhraseRows> fresh;
};

// Each stale phrase's rows read again: the rewritten rows' texts (those still indexed) put in a
// private table alone, and each phrase's rows and instances read there. A phrase's instances in
// a row depend on that row's text alone, so they are those the whole index holds; this reads
// none of the phrases' lists in the index, which for a prefix means every word it begins.
std::expected<void, sqlite::Error> phrases_read_again(sqlite::Connection& connection,
                                                      LyricsRankCache& cache,
                                                      std::vector<StalePhrase>& stale) {
    std::vector<std::int64_t> rows;
    for (const auto& phrase : stale)
        rows.insert(rows.end(), phrase.kept.rewritten.begin(), phrase.kept.rewritten.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    auto text_of = connection.prepare("SELECT text FROM lyrics_fts WHERE rowid = ?1");
    if (!text_of)
        return std::unexpected(text_of.error());
    std::vector<std::pair<std::int64_t, std::string>> texts;
    for (const auto id : rows) {
        auto found = step_for_id(*text_of, id);
        if (!found)
            return std::unexpected(found.error());
        if (!*found)
            continue;
        auto text = text_of->text_at(0);
        if (!text)
            return std::unexpected(text.error());
        texts.emplace_back(id, std::move(*text));
    }

    auto tables = cache.snippet_tables(1);
    if (!tables)
        return std::unexpected(tables.error());
    auto& table = *tables->front().connection;
    if (auto added = add_fts5_function(table, kCollectFunction, collect_phrase_row,
                                       "lyrics phrase function not added");
        !added)
        return std::unexpected(added.error());
    const auto filled = filled_snippet_table(table, texts.size(), [&](std::size_t i) {
        return std::pair<std::int64_t, std::string_view>(texts[i].first, texts[i].second);
    });
    if (!filled)
        return std::unexpected(filled.error());
    auto select =
        table.prepare("SELECT zuno_lyrics_phrase_rows(hits) FROM hits WHERE hits MATCH ?1");
    if (!select)
        return std::unexpected(select.error());
    for (auto& phrase : stale) {
        PhraseReading reading;
        {
            const LentToFunction lent(table, kCollectSlot, &reading);
            select->reset();
            if (auto bound = select->bind_all(phrase.phrase); !bound)
                return std::unexpected(bound.error());
            for (;;) {
                auto more = select->step();
                if (!more)
                    return std::unexpected(reading.error ? *reading.error : more.error());
                if (!*more)
                    break;
            }
        }
        // Only this phrase's own rewritten rows are taken from the table.
        const auto& rewritten = phrase.kept.rewritten;
        PhraseRows own;
        for (std::size_t i = 0; i < reading.rows.ids.size(); ++i) {
            if (std::binary_search(rewritten.begin(), rewritten.end(), reading.rows.ids[i])) {
                own.ids.push_back(reading.rows.ids[i]);
                own.instances.push_back(reading.rows.instances[i]);
            }
        }
        auto fresh = std::make_shared<PhraseRows>();
        merge_rewritten(phrase.kept.rows->ids, phrase.kept.rows->instances, rewritten, own.ids,
                        own.instances, fresh->ids, fresh->instances);
        phrase.fresh = std::move(fresh);
    }
    return {};
}

// The phrase's text between its quotes, its doubled quotes made single.
std::string phrase_body(std::string_view phrase) {
    const auto end = phrase.rfind('"');
    std::string body;
    for (std::size_t i = 1; i < end; ++i) {
        body.push_back(phrase[i]);
        if (phrase[i] == '"')
            ++i;
    }
    return body;
}

// Whether the tokenizer makes at least one token of each phrase: the full-text module leaves a
// phrase without tokens out of the query, which the ranking here does not copy.
bool every_phrase_has_a_token(LyricsRankCache& cache,
                              const std::vector<std::string_view>& phrases) {
    const auto* tokenizers = cache.tokenizers();
    if (tokenizers == nullptr)
        return false;
    for (const auto phrase : phrases) {
        bool any = false;
        if (!tokenizers->tokenize(index::TokenizerKind::Words, phrase_body(phrase),
                                  [&](std::string_view) { any = true; }) ||
            !any)
            return false;
    }
    return true;
}

// The first position from `from` on whose id is not below `id`, found by steps that double from
// `from`: the ids searched for come in ascending order and mostly close together.
std::size_t seek(const std::vector<std::int64_t>& ids, std::size_t from, std::int64_t id) {
    std::size_t low = from;
    std::size_t high = from;
    for (std::size_t step = 1; high < ids.size() && ids[high] < id; step *= 2) {
        low = high + 1;
        high += step;
    }
    high = std::min(high, ids.size());
    return static_cast<std::size_t>(
        std::lower_bound(ids.begin() + static_cast<std::ptrdiff_t>(low),
                         ids.begin() + static_cast<std::ptrdiff_t>(high), id) -
        ids.begin());
}

struct Ranked {
    double rank = 0.0;
    std::int64_t id = 0;
};

bool ranks_before(const Ranked& a, const Ranked& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.id < b.id;
}

// The best `limit` rows matching every phrase, by bm25 then id.
std::expected<std::vector<Ranked>, sqlite::Error> rank_rows(
    const RowLengths& lengths, const std::vector<std::shared_ptr<const PhraseRows>>& phrases,
    std::size_t limit) {
    if (lengths.rows <= 0)
        return std::vector<Ranked>{};
    const auto shortest =
        static_cast<std::size_t>(std::min_element(phrases.begin(), phrases.end(),
                                                  [](const auto& a, const auto& b) {
                                                      return a->ids.size() < b->ids.size();
                                                  }) -
                                 phrases.begin());
    std::vector<double> idf;
    for (const auto& phrase : phrases)
        idf.push_back(index::bm25_idf(lengths.rows, static_cast<std::int64_t>(phrase->ids.size())));
    const double avgdl =
        static_cast<double>(lengths.total_tokens) / static_cast<double>(lengths.rows);
    std::vector<std::size_t> at(phrases.size(), 0);
    std::vector<double> frequency(phrases.size(), 0.0);
    std::size_t length_at = 0;
    // The best so far, a heap with the worst on top.
    std::vector<Ranked> best;
    best.reserve(limit);
    for (const auto id : phrases[shortest]->ids) {
        bool in_all = true;
        for (std::size_t p = 0; p < phrases.size() && in_all; ++p) {
            const auto& ids = phrases[p]->ids;
            at[p] = seek(ids, at[p], id);
            in_all = at[p] < ids.size() && ids[at[p]] == id;
            if (in_all)
                frequency[p] = static_cast<double>(phrases[p]->instances[at[p]]);
        }
        if (!in_all)
            continue;
        length_at = seek(lengths.ids, length_at, id);
        if (length_at == lengths.ids.size() || lengths.ids[length_at] != id)
            return std::unexpected(corrupt_index("lyrics row without a length"));
        const double norm =
            index::bm25_length_norm(static_cast<double>(lengths.tokens[length_at]), avgdl);
        double score = 0.0;
        for (std::size_t p = 0; p < phrases.size(); ++p)
            score += index::bm25_share(idf[p], frequency[p], norm);
        const Ranked row{-1.0 * score, id};
        if (best.size() < limit) {
            best.push_back(row);
            std::push_heap(best.begin(), best.end(), ranks_before);
        } else if (ranks_before(row, best.front())) {
            std::pop_heap(best.begin(), best.end(), ranks_before);
            best.back() = row;
            std::push_heap(best.begin(), best.end(), ranks_before);
        }
    }
    std::sort_heap(best.begin(), best.end(), ranks_before);
    return best;
}

// The snippet of each best row, by a query of the index per row.
std::expected<std::vector<LyricsIndexHit>, sqlite::Error> snippets_per_row(
    sqlite::Connection& connection, std::string_view match, const std::vector<Ranked>& best,
    std::int64_t snippet_tokens) {
    auto select = connection.prepare(
        "SELECT snippet(lyrics_fts, 0, char(1), char(2), '…', ?3) FROM lyrics_fts\n"
        "WHERE lyrics_fts MATCH ?1 AND rowid = ?2");
    if (!select)
        return std::unexpected(select.error());
    std::vector<LyricsIndexHit> hits;
    hits.reserve(best.size());
    for (const auto& row : best) {
        select->reset();
        if (auto bound = select->bind_all(match, row.id, snippet_tokens); !bound)
            return std::unexpected(bound.error());
        auto found = select->step();
        if (!found)
            return std::unexpected(found.error());
        if (!*found)
            return std::unexpected(corrupt_index("a ranked lyrics row without its snippet"));
        auto snippet = select->text_at(0);
        if (!snippet)
            return std::unexpected(snippet.error());
        hits.push_back({row.id, std::move(*snippet)});
    }
    return hits;
}

// The snippets of `rows` (whose texts are `texts`), in their order, made over a private table of
// those rows alone on `table`.
std::expected<void, sqlite::Error> snippets_in_table(sqlite::Connection& table,
                                                     std::string_view match,
                                                     std::span<const Ranked> rows,
                                                     std::span<const std::string> texts,
                                                     std::int64_t snippet_tokens,
                                                     std::vector<LyricsIndexHit>& hits) {
    const auto filled = filled_snippet_table(table, rows.size(), [&](std::size_t i) {
        return std::pair<std::int64_t, std::string_view>(rows[i].id, texts[i]);
    });
    if (!filled)
        return std::unexpected(filled.error());
    auto select = table.prepare(
        "SELECT rowid, snippet(hits, 0, char(1), char(2), '…', ?2) FROM hits WHERE hits MATCH ?1");
    if (!select)
        return std::unexpected(select.error());
    if (auto bound = select->bind_all(match, snippet_tokens); !bound)
        return std::unexpected(bound.error());
    std::unordered_map<std::int64_t, std::string> made;
    auto visited = sqlite::visit_rows(
        *select, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            auto snippet = row.text_at(1);
            if (!id || !snippet)
                return std::unexpected(!id ? id.error() : snippet.error());
            made.emplace(*id, std::move(*snippet));
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    hits.reserve(rows.size());
    for (const auto& row : rows) {
        auto found = made.find(row.id);
        if (found == made.end())
            return std::unexpected(corrupt_index("a ranked lyrics row without its snippet"));
        hits.push_back({row.id, std::move(found->second)});
    }
    return {};
}

// One group's snippets and how their making ended.
struct SnippetGroup {
    std::vector<LyricsIndexHit> snippets;
    std::expected<void, sqlite::Error> result;
};

// The snippet of each best row, made over private tables of those rows alone.
std::expected<std::vector<LyricsIndexHit>, sqlite::Error> snippets_apart(
    sqlite::Connection& connection, LyricsRankCache& cache, std::string_view match,
    const std::vector<Ranked>& best, std::int64_t snippet_tokens) {
    auto text_of = connection.prepare("SELECT text FROM lyrics_fts WHERE rowid = ?1");
    if (!text_of)
        return std::unexpected(text_of.error());
    std::vector<std::string> texts;
    texts.reserve(best.size());
    for (const auto& row : best) {
        auto found = step_for_id(*text_of, row.id);
        if (!found)
            return std::unexpected(found.error());
        if (!*found)
            return std::unexpected(corrupt_index("a ranked lyrics row without its text"));
        auto text = text_of->text_at(0);
        if (!text)
            return std::unexpected(text.error());
        texts.push_back(std::move(*text));
    }

    // Each snippet reads only its own row, so the rows are split into groups, each made over a
    // private table of its own, side by side.
    const std::size_t wanted =
        std::min(cache.snippet_table_count(),
                 (best.size() + kSnippetRowsPerTable - 1) / kSnippetRowsPerTable);
    auto tables = cache.snippet_tables(std::max<std::size_t>(wanted, 1));
    if (!tables)
        return std::unexpected(tables.error());
    const std::size_t groups = tables->size();
    std::vector<SnippetGroup> made(groups);
    const auto group_of = [&](std::size_t group) {
        const std::size_t from = best.size() * group / groups;
        const std::size_t to = best.size() * (group + 1) / groups;
        made[group].result = snippets_in_table(
            *(*tables)[group].connection, match, std::span(best).subspan(from, to - from),
            std::span(texts).subspan(from, to - from), snippet_tokens, made[group].snippets);
    };
    {
        std::vector<std::jthread> beside;
        beside.reserve(groups - 1);
        for (std::size_t group = 1; group < groups; ++group)
            beside.emplace_back([&, group] {
                domain::set_current_thread_name("zuno-store-read");
                group_of(group);
            });
        group_of(0);
    }
    std::vector<LyricsIndexHit> hits;
    hits.reserve(best.size());
    for (auto& group : made) {
        if (!group.result)
            return std::unexpected(group.result.error());
        for (auto& hit : group.snippets)
            hits.push_back(std::move(hit));
    }
    return hits;
}

}  // namespace

std::expected<std::string, sqlite::Error> lyrics_index_state(sqlite::Connection& connection) {
    auto state = index_state(connection);
    if (!state)
        return std::unexpected(state.error());
    return std::move(state->key);
}

std::optional<std::vector<std::string_view>> quoted_phrases(std::string_view match) {
    std::vector<std::string_view> phrases;
    std::size_t at = 0;
    while (at < match.size()) {
        if (!phrases.empty()) {
            if (match[at] != ' ')
                return std::nullopt;
            ++at;
        }
        if (at >= match.size() || match[at] != '"')
            return std::nullopt;
        std::size_t end = at + 1;
        for (;; ++end) {
            if (end >= match.size())
                return std::nullopt;
            if (match[end] == '"') {
                if (end + 1 < match.size() && match[end + 1] == '"') {
                    ++end;
                    continue;
                }
                break;
            }
        }
        ++end;  // past the closing quote
        if (end < match.size() && match[end] == '*')
            ++end;
        if (end == at + 2 || (end == at + 3 && match[end - 1] == '*'))
            return std::nullopt;  // an empty phrase
        phrases.push_back(match.substr(at, end - at));
        at = end;
    }
    if (phrases.empty())
        return std::nullopt;
    return phrases;
}

std::optional<std::expected<std::vector<LyricsIndexHit>, sqlite::Error>> cached_lyrics_hits(
    sqlite::Connection& connection, LyricsRankCache& cache, std::string_view match,
    std::int64_t limit, std::int64_t snippet_tokens) {
    using Answer = std::expected<std::vector<LyricsIndexHit>, sqlite::Error>;
    const auto phrases = quoted_phrases(match);
    if (!phrases || !every_phrase_has_a_token(cache, *phrases))
        return std::nullopt;
    auto transaction = sqlite::Transaction::begin(connection);
    if (!transaction)
        return Answer(std::unexpected(transaction.error()));
    auto state = index_state(connection);
    if (!state)
        return Answer(std::unexpected(state.error()));
    std::vector<std::shared_ptr<const PhraseRows>> rows;
    std::vector<StalePhrase> stale;
    std::vector<std::size_t> stale_at;
    for (const auto phrase : *phrases) {
        auto kept = cache.phrase(state->key, phrase);
        if (kept.rows && !kept.rewritten.empty()) {
            stale_at.push_back(rows.size());
            stale.push_back({phrase, std::move(kept), nullptr});
            rows.emplace_back();
            continue;
        }
        if (!kept.rows) {
            auto read = read_phrase(connection, phrase);
            if (!read)
                return Answer(std::unexpected(read.error()));
            kept.rows = *read;
            cache.keep_phrase(state->key, phrase, kept.rows);
        }
        rows.push_back(std::move(kept.rows));
    }
    if (!stale.empty()) {
        if (auto read = phrases_read_again(connection, cache, stale); !read)
            return Answer(std::unexpected(read.error()));
        for (std::size_t i = 0; i < stale.size(); ++i) {
            cache.keep_phrase(state->key, stale[i].phrase, stale[i].fresh);
            rows[stale_at[i]] = std::move(stale[i].fresh);
        }
    }
    std::size_t matched = 0;
    for (const auto& phrase : rows)
        matched += phrase->ids.size();
    if (matched <= cache.ranked_through_index_rows())
        return std::nullopt;
    auto kept_lengths = cache.lengths(state->key);
    auto lengths = std::move(kept_lengths.rows);
    if (!lengths || !kept_lengths.rewritten.empty()) {
        auto read = lengths
                        ? lengths_read_again(connection, *state, *lengths, kept_lengths.rewritten)
                        : read_lengths(connection, *state);
        if (!read)
            return Answer(std::unexpected(read.error()));
        lengths = *read;
        cache.keep_lengths(state->key, lengths);
    }
    auto best =
        rank_rows(*lengths, rows, static_cast<std::size_t>(std::max<std::int64_t>(limit, 1)));
    if (!best)
        return Answer(std::unexpected(best.error()));
    std::size_t postings = 0;
    for (const auto& phrase : rows)
        postings += phrase->ids.size() * best->size();
    auto hits = postings <= cache.per_row_snippet_postings()
                    ? snippets_per_row(connection, match, *best, snippet_tokens)
                    : snippets_apart(connection, cache, match, *best, snippet_tokens);
    if (!hits)
        return Answer(std::unexpected(hits.error()));
    if (auto ended = transaction->commit(); !ended)
        return Answer(std::unexpected(ended.error()));
    return Answer(std::move(*hits));
}

}  // namespace zuno::store::lyrics_index
