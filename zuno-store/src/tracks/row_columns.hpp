/*
 * Builds a typed row reader from a table of column names and member pointers, so a struct needs no
 * decoder written by hand. `column` makes an entry, RowDecoder::of resolves the names against a
 * statement, and `decode` calls each entry's reader, which picks the strict read through read_as.
 * The first failure in either stage is returned in place of a partly filled result.
 */
#pragma once
// A row decoder described as a list of (column name, member) pairs: the column positions are
// found by name once per statement, then every row is read strictly by the member's type.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "lib/sqlite/statement.hpp"
#include "tracks/column_lookup.hpp"

namespace zuno::store::tracks {

template <class Row>
struct RowColumn {
    std::string_view name;
    // A plain function pointer hides the member's type, so columns of different types fit in one
    // array.
    std::expected<void, sqlite::Error> (*read)(const sqlite::Statement&, int, Row&);
};

// The assert depends on M, so it fires only when a type without a branch is used; a double member,
// for instance, fails to compile until a branch is added.
template <class M>
std::expected<M, sqlite::Error> read_as(const sqlite::Statement& s, int column) {
    if constexpr (std::is_same_v<M, std::int64_t>)
        return s.int64_at(column);
    else if constexpr (std::is_same_v<M, std::int32_t>)
        return s.int32_at(column);
    else if constexpr (std::is_same_v<M, bool>)
        return bool_at(s, column);
    else if constexpr (std::is_same_v<M, std::string>)
        return s.text_at(column);
    else if constexpr (std::is_same_v<M, std::optional<std::string>>)
        return s.optional_text_at(column);
    else if constexpr (std::is_same_v<M, std::optional<std::int32_t>>)
        return s.optional_int32_at(column);
    else if constexpr (std::is_same_v<M, std::optional<std::int64_t>>)
        return s.optional_int64_at(column);
    else
        static_assert(sizeof(M) == 0, "no strict read for this member type");
}

template <auto Member>
struct MemberOf;
// Takes the member pointer apart into its struct and value type, so a caller names only the
// member.
template <class Row, class M, M Row::*Member>
struct MemberOf<Member> {
    using RowType = Row;
    static std::expected<void, sqlite::Error> read(const sqlite::Statement& s, int column,
                                                   Row& row) {
        auto value = read_as<M>(s, column);
        if (!value)
            return std::unexpected(value.error());
        row.*Member = std::move(*value);
        return {};
    }
};

template <auto Member>
constexpr RowColumn<typename MemberOf<Member>::RowType> column(std::string_view name) {
    return {name, &MemberOf<Member>::read};
}

// The columns of one statement, found by name.
template <class Row, std::size_t N>
class RowDecoder {
  public:
    static std::expected<RowDecoder, sqlite::Error> of(const sqlite::Statement& statement,
                                                       const std::array<RowColumn<Row>, N>& cols) {
        RowDecoder decoder(cols);
        for (std::size_t i = 0; i < N; ++i) {
            auto index = column_index(statement, cols[i].name);
            if (!index)
                return std::unexpected(index.error());
            decoder.positions_[i] = *index;
        }
        return decoder;
    }

    std::expected<Row, sqlite::Error> decode(const sqlite::Statement& statement) const {
        // Default-initialised: a member that no column names keeps just what its own initialiser
        // gives it.
        Row row;
        for (std::size_t i = 0; i < N; ++i) {
            if (auto ok = columns_[i].read(statement, positions_[i], row); !ok)
                return std::unexpected(ok.error());
        }
        return row;
    }

  private:
    explicit RowDecoder(const std::array<RowColumn<Row>, N>& cols) : columns_(cols) {}

    // Held by reference, so the array passed to `of` must outlive the decoder. positions_[i]
    // belongs to columns_[i].
    const std::array<RowColumn<Row>, N>& columns_;
    std::array<int, N> positions_{};
};

}  // namespace zuno::store::tracks
