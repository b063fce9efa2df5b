#include "index/search_tokens.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <unordered_map>

#include "lib/sqlite/rows.hpp"

namespace zuno::store::index {
namespace {

// The column weights of `kTrackFtsRank`, in the table's column order: title, artists, album,
// album artist, genre, composer. Whole numbers, so a row's weighted count is exact however its
// instances are added up.
constexpr std::array<std::uint32_t, 6> kWordColumnWeights{10, 6, 4, 3, 1, 1};

// The full-text module keeps at most this many bytes of a token.
constexpr std::size_t kLongestIndexedToken = 32'768;

struct TokenHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// Gathers the postings term by term while the rows are read in rowid order, then lays them out
// by term.
class TableBuilder {
  public:
    explicit TableBuilder(TokenTable& table) : table_(table) {}

    void add(std::string_view token, std::uint32_t weight) {
        ++row_tokens_;
        token = token.substr(0, kLongestIndexedToken);
        auto it = term_ids_.find(token);
        if (it == term_ids_.end()) {
            it = term_ids_.emplace(std::string(token), static_cast<std::uint32_t>(postings_.size()))
                     .first;
            postings_.emplace_back();
        }
        row_terms_.emplace_back(it->second, weight);
    }

    void end_row(std::int64_t id) {
        const auto row = static_cast<std::uint32_t>(table_.ids.size());
        table_.ids.push_back(id);
        table_.sizes.push_back(row_tokens_);
        table_.total_tokens += row_tokens_;
        std::sort(row_terms_.begin(), row_terms_.end());
        for (std::size_t i = 0; i < row_terms_.size();) {
            const auto term = row_terms_[i].first;
            std::uint32_t count = 0;
            for (; i < row_terms_.size() && row_terms_[i].first == term; ++i)
                count += row_terms_[i].second;
            postings_[term].emplace_back(row, count);
        }
        row_terms_.clear();
        row_tokens_ = 0;
    }

    void finish() {
        std::vector<std::pair<std::string_view, std::uint32_t>> order;
        order.reserve(term_ids_.size());
        std::size_t total = 0;
        for (const auto& [term, id] : term_ids_) {
            order.emplace_back(term, id);
            total += postings_[id].size();
        }
        std::sort(order.begin(), order.end());
        table_.terms.reserve(order.size());
        table_.starts.reserve(order.size() + 1);
        table_.rows.reserve(total);
        table_.counts.reserve(total);
        for (const auto& [term, id] : order) {
            table_.terms.emplace_back(term);
            table_.starts.push_back(static_cast<std::uint32_t>(table_.rows.size()));
            for (const auto& [row, count] : postings_[id]) {
                table_.rows.push_back(row);
                table_.counts.push_back(count);
            }
            std::vector<std::pair<std::uint32_t, std::uint32_t>>().swap(postings_[id]);
        }
        table_.starts.push_back(static_cast<std::uint32_t>(table_.rows.size()));
        table_.present.assign(table_.ids.size(), 0);
    }

  private:
    TokenTable& table_;
    std::unordered_map<std::string, std::uint32_t, TokenHash, std::equal_to<>> term_ids_;
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> postings_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> row_terms_;
    std::uint32_t row_tokens_ = 0;
};

sqlite::Error indexed_text_not_tokenized() {
    return sqlite::mismatch_error("the full-text tokenizer failed on an indexed text");
}

std::expected<void, sqlite::Error> read_words(sqlite::Connection& connection,
                                              const FtsTokenizers& tokenizers, TokenTable& table) {
    TableBuilder builder(table);
    auto statement = connection.prepare(
        "SELECT rowid, title, artists, album, album_artist, genre, composer FROM tracks_fts"
        " ORDER BY rowid");
    if (!statement)
        return std::unexpected(statement.error());
    std::uint32_t weight = 0;
    const std::function<void(std::string_view)> take = [&](std::string_view token) {
        builder.add(token, weight);
    };
    auto visited = sqlite::visit_rows(
        *statement, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            if (!id)
                return std::unexpected(id.error());
            for (int column = 0; column < 6; ++column) {
                auto text = row.optional_text_at(column + 1);
                if (!text)
                    return std::unexpected(text.error());
                weight = kWordColumnWeights[static_cast<std::size_t>(column)];
                if (*text && !tokenizers.tokenize(TokenizerKind::Words, **text, take))
                    return std::unexpected(indexed_text_not_tokenized());
            }
            builder.end_row(*id);
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    builder.finish();
    return {};
}

std::expected<void, sqlite::Error> read_trigrams(sqlite::Connection& connection,
                                                 const FtsTokenizers& tokenizers, TokenTable& table,
                                                 std::vector<std::string>& texts) {
    TableBuilder builder(table);
    auto statement = connection.prepare("SELECT rowid, text FROM tracks_trigram ORDER BY rowid");
    if (!statement)
        return std::unexpected(statement.error());
    const std::function<void(std::string_view)> take = [&](std::string_view token) {
        builder.add(token, 1);
    };
    auto visited = sqlite::visit_rows(
        *statement, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            if (!id)
                return std::unexpected(id.error());
            auto text = row.optional_text_at(1);
            if (!text)
                return std::unexpected(text.error());
            if (*text && !tokenizers.tokenize(TokenizerKind::Trigrams, **text, take))
                return std::unexpected(indexed_text_not_tokenized());
            texts.push_back(text->value_or(std::string()));
            builder.end_row(*id);
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    builder.finish();
    return {};
}

// Marks the rows whose track is present (the file there and its root online) and lists those
// tracks.
std::expected<void, sqlite::Error> mark_present(sqlite::Connection& connection, TokenTable& words,
                                                TokenTable& trigrams,
                                                std::vector<std::int64_t>& present_ids) {
    auto statement = connection.prepare(
        "SELECT id FROM tracks WHERE missing_since IS NULL AND root_offline = 0 ORDER BY id");
    if (!statement)
        return std::unexpected(statement.error());
    std::size_t at_word = 0;
    std::size_t at_trigram = 0;
    const auto mark = [](TokenTable& table, std::size_t& at, std::int64_t id) {
        while (at < table.ids.size() && table.ids[at] < id)
            ++at;
        if (at < table.ids.size() && table.ids[at] == id)
            table.present[at] = 1;
    };
    auto visited = sqlite::visit_rows(
        *statement, [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            if (!id)
                return std::unexpected(id.error());
            mark(words, at_word, *id);
            mark(trigrams, at_trigram, *id);
            present_ids.push_back(*id);
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    return {};
}

template <class T>
std::size_t token_vector_bytes(const std::vector<T>& values) {
    return values.capacity() * sizeof(T);
}

std::size_t token_text_bytes(const std::string& text) {
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

}  // namespace

std::pair<std::size_t, std::size_t> TokenTable::prefix_range(std::string_view prefix) const {
    const auto first = std::lower_bound(
        terms.begin(), terms.end(), prefix,
        [](const std::string& term, std::string_view p) { return std::string_view(term) < p; });
    auto last = first;
    while (last != terms.end() && last->starts_with(prefix))
        ++last;
    return {static_cast<std::size_t>(first - terms.begin()),
            static_cast<std::size_t>(last - terms.begin())};
}

std::size_t TokenTable::find(std::string_view term) const {
    const auto at = std::lower_bound(
        terms.begin(), terms.end(), term,
        [](const std::string& t, std::string_view wanted) { return std::string_view(t) < wanted; });
    return at != terms.end() && *at == term ? static_cast<std::size_t>(at - terms.begin())
                                            : terms.size();
}

std::size_t TokenTable::bytes() const {
    std::size_t total = token_vector_bytes(ids) + token_vector_bytes(sizes) +
                        token_vector_bytes(present) + token_vector_bytes(terms) +
                        token_vector_bytes(starts) + token_vector_bytes(rows) +
                        token_vector_bytes(counts);
    for (const auto& term : terms)
        total += token_text_bytes(term);
    return total;
}

std::size_t SearchTokens::bytes() const {
    std::size_t total = sizeof(*this) + words.bytes() + trigrams.bytes() +
                        token_vector_bytes(trigram_texts) + token_vector_bytes(present_ids);
    for (const auto& text : trigram_texts)
        total += token_text_bytes(text);
    return total;
}

std::expected<std::shared_ptr<const SearchTokens>, sqlite::Error> read_search_tokens(
    sqlite::Connection& connection) {
    auto tokenizers = FtsTokenizers::open();
    if (!tokenizers)
        return std::unexpected(tokenizers.error());
    auto tokens = std::make_shared<SearchTokens>();
    tokens->tokenizers = std::move(*tokenizers);
    if (auto read = read_words(connection, *tokens->tokenizers, tokens->words); !read)
        return std::unexpected(read.error());
    if (auto read =
            read_trigrams(connection, *tokens->tokenizers, tokens->trigrams, tokens->trigram_texts);
        !read)
        return std::unexpected(read.error());
    if (auto marked =
            mark_present(connection, tokens->words, tokens->trigrams, tokens->present_ids);
        !marked)
        return std::unexpected(marked.error());
    return std::shared_ptr<const SearchTokens>(std::move(tokens));
}

}  // namespace zuno::store::index
