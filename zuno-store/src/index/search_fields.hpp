#pragma once
// What the search box's grouping reads of every present track — title, main artists, album,
// album artist and cover — read with the full record's own statement and decoder, so that each
// value is the one the record of that track gives. With these only the few tracks the answer
// shows need their whole record.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::index {

struct SearchFields {
    // Texts end to end in one buffer with the end of each, so 100,000 texts are two allocations.
    class Texts {
      public:
        void push(std::string_view text);
        std::string_view at(std::size_t i) const {
            const std::uint32_t start = i == 0 ? 0 : ends_[i - 1];
            return std::string_view(chars_).substr(start, ends_[i] - start);
        }
        std::size_t size() const { return ends_.size(); }
        // The bytes of all texts end to end; the ends are 32-bit, so at most 4 GiB in all.
        std::size_t chars() const { return chars_.size(); }
        void shrink_to_fit();
        std::size_t bytes() const;
        bool operator==(const Texts&) const = default;

      private:
        std::string chars_;
        std::vector<std::uint32_t> ends_;
    };

    // The present tracks (file there, root online), ascending. A track whose record does not
    // decode is left out, so a search reaching it is answered by the statements.
    std::vector<std::int64_t> ids;
    Texts title, artist, album, album_artist, cover_hash;
    std::vector<std::uint8_t> has_album_artist;  // 0 where the record's album artist is NULL

    // The place of `id` in `ids`, or nothing.
    std::optional<std::size_t> place_of(std::int64_t id) const;
    std::size_t bytes() const;
    bool operator==(const SearchFields&) const = default;
};

// Reads the fields in the transaction open on `connection`.
std::expected<SearchFields, sqlite::Error> read_search_fields(sqlite::Connection& connection);

}  // namespace zuno::store::index
