#pragma once
// Prepared statements kept for the life of one unit of work (a batch transaction), so a
// statement run once per saved track is compiled once per batch.
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::sqlite {

// Resets a statement when the scope ends, so that a kept statement holds no read cursor open
// between its uses.
class ResetOnExit {
  public:
    explicit ResetOnExit(Statement& statement) : statement_(statement) {}
    ~ResetOnExit() { statement_.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    Statement& statement_;
};

class StatementCache {
  public:
    explicit StatementCache(Connection& connection) : connection_(connection) {}

    Connection& connection() const { return connection_; }

    // The statement for `sql`, reset and ready for binding.
    std::expected<Statement*, Error> get(std::string_view sql) {
        Statement* statement = find(sql);
        if (statement == nullptr) {
            auto prepared = connection_.prepare(sql);
            if (!prepared)
                return std::unexpected(prepared.error());
            auto [it, inserted] = statements_.emplace(
                std::string(sql), std::make_unique<Statement>(std::move(*prepared)));
            by_place_[sql.data()] = Kept{&it->first, it->second.get()};
            return it->second.get();
        }
        statement->reset();
        return statement;
    }

    // Binds the arguments to ?1, ?2, ... and runs a statement that returns no rows.
    template <class... Args>
    std::expected<void, Error> run(std::string_view sql, const Args&... args) {
        auto statement = get(sql);
        if (!statement)
            return std::unexpected(statement.error());
        if (auto ok = (*statement)->bind_all(args...); !ok)
            return ok;
        auto done = (*statement)->run();
        (*statement)->reset();
        return done;
    }

    // Binds by name (Statement::bind_named) and runs a statement that returns no rows.
    template <class... Ts>
    std::expected<void, Error> run_named(std::string_view sql, const Named<Ts>&... params) {
        auto statement = get(sql);
        if (!statement)
            return std::unexpected(statement.error());
        if (auto ok = (*statement)->bind_named(params...); !ok)
            return ok;
        auto done = (*statement)->run();
        (*statement)->reset();
        return done;
    }

    // Binds the arguments; the caller steps the statement and reads its rows (lib/sqlite/rows.hpp
    // reads them and resets the statement).
    template <class... Args>
    std::expected<Statement*, Error> query(std::string_view sql, const Args&... args) {
        auto statement = get(sql);
        if (!statement)
            return std::unexpected(statement.error());
        if (auto ok = (*statement)->bind_all(args...); !ok)
            return std::unexpected(ok.error());
        return *statement;
    }

    // Binds each value by name (Statement::bind_named); the caller steps the statement.
    template <class... Ts>
    std::expected<Statement*, Error> query_named(std::string_view sql, const Named<Ts>&... params) {
        auto statement = get(sql);
        if (!statement)
            return std::unexpected(statement.error());
        if (auto ok = (*statement)->bind_named(params...); !ok)
            return std::unexpected(ok.error());
        return *statement;
    }

  private:
    // A kept statement with its text. Most texts are constants given from the same place on
    // every call: a look-up by that place, confirmed against the kept text, spares hashing a long
    // statement each time. A text from another place (or a changed one) is found by its hash; only
    // the place a statement was first prepared from is remembered.
    struct Kept {
        const std::string* text = nullptr;
        Statement* statement = nullptr;
    };

    Statement* find(std::string_view sql) {
        if (const auto place = by_place_.find(sql.data());
            place != by_place_.end() && *place->second.text == sql) {
            return place->second.statement;
        }
        // Not remembered by this place: a text built anew for each call comes from a new place each
        // time, and remembering every place would grow without end.
        const auto found = statements_.find(sql);
        return found == statements_.end() ? nullptr : found->second.get();
    }

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    Connection& connection_;
    std::unordered_map<std::string, std::unique_ptr<Statement>, Hash, std::equal_to<>> statements_;
    std::unordered_map<const char*, Kept> by_place_;
};

}  // namespace zuno::store::sqlite
