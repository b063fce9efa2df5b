#pragma once
// The duplicate search's one pass over the present tracks, and the two candidate lists formed
// from it in memory. The pass keeps, of every present track, its id, its file key and its artist
// and title as the database's lower(trim(...)) gives them; the lists hold the rows the candidate
// statements of health_report_sql.hpp would give:
// - the file keys held by two or more tracks, most copies first, then by key bytes;
// - the (artist, title) pairs held by two or more distinct files, leaving out an empty artist or
//   title and the artist "unknown artist"; a track without a key is a file of its own, standing
//   for the text "id:" and its id. Of more pairs than the cap, the first by bytes are taken.
// Reading the columns once and counting in memory spares the sorts of grouping by expressions.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/sqlite/connection.hpp"

namespace zuno::store::health_candidates {

using TagPair = std::pair<std::string, std::string>;

struct CandidateLists {
    std::vector<std::string> keys;
    std::vector<TagPair> pairs;
};

// SQLite's lower(trim(text)): spaces cut at both ends, ASCII letters lowered, every other byte
// kept.
std::string sql_lower_trim(std::string_view text);

class CandidatePass {
  public:
    // Reads every present track once (health_sql::kCandidatePass).
    static std::expected<CandidatePass, sqlite::Error> read(sqlite::Connection& connection);
    // Reads the present tracks with ids from `first` through `last` (health_sql::kCandidateRange).
    static std::expected<CandidatePass, sqlite::Error> read(sqlite::Connection& connection,
                                                            std::int64_t first, std::int64_t last);

    // Adds the rows of `later`, a pass over ids above all of this one's, after its own: the
    // joined pass is the one a single pass over both ranges reads.
    void append(const CandidatePass& later);
    // The passes of consecutive ranges, in id order, joined into one.
    static CandidatePass joined(const std::vector<const CandidatePass*>& pieces);

    // Both lists, each cut to `cap`.
    CandidateLists candidates(std::size_t cap) const;

    // Both lists and the ids `members` gives for them, found through the groups the lists are
    // formed from in place of looking every row's texts up again.
    struct ListsAndMembers {
        CandidateLists lists;
        std::vector<std::int64_t> ids;
    };
    ListsAndMembers candidates_with_members(std::size_t cap) const;

    // The ids of the tracks read that hold one of the keys or one of the pairs of `lists` (the
    // pairs compared with the lowered, trimmed texts), in the order read, each once.
    std::vector<std::int64_t> members(const CandidateLists& lists) const;

    std::size_t size() const { return rows_.size(); }

  private:
    struct Span {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    struct Row {
        std::int64_t id = 0;
        Span key;  // empty for NULL or ''
        Span artist;
        Span title;
        std::size_t key_hash = 0;
        std::size_t pair_hash = 0;
    };

    CandidateLists form(std::size_t cap, std::vector<std::int64_t>* ids) const;
    template <class... Args>
    static std::expected<CandidatePass, sqlite::Error> read_rows(sqlite::Connection& connection,
                                                                 std::string_view sql,
                                                                 const Args&... args);
    void add(std::int64_t id, std::string_view key, std::string_view artist,
             std::string_view title);
    Span keep(std::string_view text);
    Span keep_lower_trimmed(std::string_view text);
    std::string_view text(Span span) const { return {arena_.data() + span.offset, span.size}; }
    bool same_file(const Row& a, const Row& b) const;

    std::string arena_;  // the texts of every row, one after another
    std::vector<Row> rows_;
};

}  // namespace zuno::store::health_candidates
