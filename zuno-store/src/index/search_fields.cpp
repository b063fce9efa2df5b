/*
 * Reads the texts of the present tracks into columns held in memory, one entry per decoded track
 * in ascending id order. A column is one run of characters with the end offset of each text, and
 * one position means the same track in the ids, the columns and the album artist flags.
 * read_search_fields fills them all in a single pass, and place_of turns an id into that position.
 */
#include "index/search_fields.hpp"

#include <algorithm>
#include <limits>

#include "lib/sqlite/rows.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store::index {
namespace {

// The search's row statement over every present track instead of a list of ids.
std::string present_records_sql() {
    std::string sql(kTrackRecordSelect);
    // place_of searches the ids by halves, so it needs this order.
    sql += "\nWHERE t.missing_since IS NULL AND t.root_offline = 0 ORDER BY t.id";
    return sql;
}

}  // namespace

void SearchFields::Texts::push(std::string_view text) {
    // Text i runs from the end before it (0 for the first) to its own: "ab", "" and "c" give the
    // ends 2, 2 and 3.
    chars_.append(text);
    ends_.push_back(static_cast<std::uint32_t>(chars_.size()));
}

void SearchFields::Texts::shrink_to_fit() {
    chars_.shrink_to_fit();
    ends_.shrink_to_fit();
}

std::size_t SearchFields::Texts::bytes() const {
    return chars_.capacity() + ends_.capacity() * sizeof(std::uint32_t);
}

std::optional<std::size_t> SearchFields::place_of(std::int64_t id) const {
    const auto found = std::lower_bound(ids.begin(), ids.end(), id);
    if (found == ids.end() || *found != id)
        return std::nullopt;
    return static_cast<std::size_t>(found - ids.begin());
}

std::size_t SearchFields::bytes() const {
    return ids.capacity() * sizeof(std::int64_t) + title.bytes() + artist.bytes() + album.bytes() +
           album_artist.bytes() + cover_hash.bytes() + has_album_artist.capacity();
}

std::expected<SearchFields, sqlite::Error> read_search_fields(sqlite::Connection& connection) {
    SearchFields fields;
    // The texts' ends are 32-bit: past that much text nothing is held and the statements answer.
    constexpr std::size_t kMostText = std::numeric_limits<std::uint32_t>::max();
    std::size_t longest = 0;
    std::optional<tracks::TrackRecordDecoder> decoder;
    auto visited = sqlite::visit_rows(
        connection, present_records_sql(),
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            // Made from the first row and kept for the rest; without rows none is made.
            if (!decoder) {
                auto made = tracks::track_record_decoder(row);
                if (!made)
                    return std::unexpected(made.error());
                decoder.emplace(std::move(*made));
            }
            // A value of the wrong type fails the record's decode, and so the search's rows:
            // that track is left to the statements, which report it.
            auto record = decoder->decode(row);
            // Leaves before the first push, so that the columns stay the same length.
            if (!record)
                return {};
            const std::size_t text =
                record->title.size() + record->artist.size() + record->album.size() +
                record->album_artist.value_or("").size() + record->cover_hash.size();
            // The sum covers all five columns, so no single one can outgrow its 32-bit ends. It
            // never shrinks: once past the limit, every later row is skipped too.
            longest += text;
            if (longest > kMostText)
                return {};
            fields.ids.push_back(record->id);
            fields.title.push(record->title);
            fields.artist.push(record->artist);
            fields.album.push(record->album);
            fields.album_artist.push(record->album_artist.value_or(""));
            // Tells a missing album artist from an empty one, since both push an empty text.
            fields.has_album_artist.push_back(record->album_artist ? 1 : 0);
            fields.cover_hash.push(record->cover_hash);
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    if (longest > kMostText)
        return SearchFields{};
    fields.ids.shrink_to_fit();
    fields.has_album_artist.shrink_to_fit();
    for (auto* texts :
         {&fields.title, &fields.artist, &fields.album, &fields.album_artist, &fields.cover_hash})
        texts->shrink_to_fit();
    return fields;
}

}  // namespace zuno::store::index
