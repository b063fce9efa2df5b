#pragma once
// What a smart rule reads of every present track, for the rule kinds the catalogue index
// answers, as the rule conditions read it: its texts (title, album, album artist, codec) as
// stored and as LIKE compares them (`like_folded`), its numbers and dates, whether its codec is
// lossless, its rating, play and skip counts and last play (0 without a ratings or statistics
// row), whether it is liked, its place in the title order that breaks the play orders' ties; the
// genre and artist names, the tracks of each artist and of each label. Tracks are held by their
// place in the ascending list of present ids, as in `TrackKeys`.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "index/track_orders.hpp"
#include "lib/sqlite/connection.hpp"

namespace zuno::store::index {

struct SmartFacts {
    std::vector<std::int64_t> ids;  // the present tracks, ascending
    // One text a track, as stored and as LIKE reads it, each kind held end to end in one buffer
    // with the end of every text (a text of 100,000 tracks is then two allocations, not 200,000).
    class TextColumn {
      public:
        void push(std::optional<std::string> text);
        std::size_t size() const { return null_.size(); }
        bool is_null(std::size_t i) const { return null_[i] != 0; }
        std::string_view raw(std::size_t i) const { return piece(raw_chars_, raw_ends_, i); }
        // Empty for NULL.
        std::string_view folded(std::size_t i) const {
            return piece(folded_chars_, folded_ends_, i);
        }
        void shrink_to_fit();
        std::size_t bytes() const;
        bool operator==(const TextColumn&) const = default;

      private:
        static std::string_view piece(const std::string& chars,
                                      const std::vector<std::uint32_t>& ends, std::size_t i) {
            const std::uint32_t start = i == 0 ? 0 : ends[i - 1];
            return std::string_view(chars).substr(start, ends[i] - start);
        }
        std::string raw_chars_, folded_chars_;
        std::vector<std::uint32_t> raw_ends_, folded_ends_;
        std::vector<std::uint8_t> null_;
    };
    TextColumn title, album, album_artist, format;
    std::vector<std::optional<std::int64_t>> bitrate, sample_rate;
    std::vector<std::int64_t> root_id;
    std::vector<std::int64_t> duration_ms;
    std::vector<std::int64_t> added_at;
    std::vector<std::optional<std::int64_t>> year;
    // `t.codec IN` the lossless codecs: nothing for a track without a codec.
    std::vector<std::optional<bool>> lossless;
    std::vector<std::int64_t> stars;
    std::vector<std::int64_t> play_count;
    std::vector<std::int64_t> skip_count;
    std::vector<std::optional<std::int64_t>> last_played;
    std::vector<std::uint8_t> liked;
    // The track list's orders (`TrackOrders`) as places, ascending; empty when the two parts
    // of the index do not hold the same tracks.
    std::array<std::vector<std::uint32_t>, TrackOrders::kSorts> order_places;
    std::vector<std::uint32_t> title_rank;  // place in "title NOCASE, id" ascending
    // Names by id, as stored and folded as LIKE compares them.
    struct Names {
        std::vector<std::int64_t> ids;
        std::vector<std::string> names;
        std::vector<std::string> folded;
        bool operator==(const Names&) const = default;
    };
    using Members = std::unordered_map<std::int64_t, std::vector<std::uint32_t>>;
    Names genres;           // every genre (the tracks holding one are `TrackKeys::by_genre`)
    Names artists;          // every artist
    Members artist_places;  // by artist, the tracks naming it as a main or featured artist
    Members label_places;   // by label, the tracks it is on, itself or through their album

    std::size_t bytes() const;
    bool operator==(const SmartFacts&) const = default;
};

// Fills `facts.order_places` from the orders of the same read.
void place_track_orders(SmartFacts& facts, const TrackOrders& orders);

// Reads the facts in the transaction open on `connection`.
std::expected<SmartFacts, sqlite::Error> read_smart_facts(sqlite::Connection& connection);

}  // namespace zuno::store::index
