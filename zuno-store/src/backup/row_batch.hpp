#pragma once
// Rows of one INSERT written several to a statement ("INSERT ... VALUES (?, ?), (?, ?), ..."):
// SQLite inserts a statement's rows one after another in the order listed, so the rows, their ids
// and every index end as the same statement run once per row would leave them, at the cost of one
// statement's start, savepoint and end per batch instead of per row. The values are kept until the
// batch is written; a batch is written when it is full, and the rest by `flush`.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "lib/sqlite/error.hpp"
#include "lib/sqlite/statement_cache.hpp"

namespace zuno::store::backup::restore {

template <class... Column>
class RowBatch {
  public:
    // `head` is the statement up to its values: "INSERT INTO t (a, b)".
    RowBatch(sqlite::StatementCache& statements, std::string head, std::size_t rows_per_statement)
        : statements_(statements)
        , head_(std::move(head))
        , rows_per_statement_(rows_per_statement == 0 ? 1 : rows_per_statement)
        , texts_(rows_per_statement_ + 1) {
        rows_.reserve(rows_per_statement_);
    }
    RowBatch(const RowBatch&) = delete;
    RowBatch& operator=(const RowBatch&) = delete;

    std::expected<void, sqlite::Error> add(Column... values) {
        rows_.emplace_back(std::move(values)...);
        if (rows_.size() < rows_per_statement_)
            return {};
        return flush();
    }

    // Writes the rows added since the last write; nothing when there are none.
    std::expected<void, sqlite::Error> flush() {
        if (rows_.empty())
            return {};
        auto statement = statements_.get(text_for(rows_.size()));
        if (!statement)
            return std::unexpected(statement.error());
        int index = 0;
        std::expected<void, sqlite::Error> bound;
        for (const auto& row : rows_) {
            std::apply(
                [&](const auto&... value) {
                    ((bound ? (void)(bound = (*statement)->bind(++index, value)) : (void)0), ...);
                },
                row);
            if (!bound)
                break;
        }
        rows_.clear();
        if (!bound) {
            (*statement)->reset();
            return bound;
        }
        auto done = (*statement)->run();
        (*statement)->reset();
        if (done) {
            const auto changed = statements_.connection().changes();
            written_ += changed > 0 ? static_cast<std::uint64_t>(changed) : 0;
        }
        return done;
    }

    // The rows the written statements inserted: fewer than were added when some were ignored.
    std::uint64_t written() const { return written_; }

  private:
    const std::string& text_for(std::size_t rows) {
        auto& text = texts_[rows];
        if (text.empty()) {
            std::string one = "(";
            for (std::size_t column = 0; column < sizeof...(Column); ++column)
                one += column == 0 ? "?" : ", ?";
            one += ")";
            text = head_ + " VALUES ";
            for (std::size_t row = 0; row < rows; ++row) {
                if (row > 0)
                    text += ", ";
                text += one;
            }
        }
        return text;
    }

    sqlite::StatementCache& statements_;
    std::string head_;
    std::size_t rows_per_statement_;
    std::vector<std::string> texts_;  // by row count; made on first use
    std::vector<std::tuple<Column...>> rows_;
    std::uint64_t written_ = 0;
};

}  // namespace zuno::store::backup::restore
