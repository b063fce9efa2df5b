/*
 * Finds the library rows that a backup document's tracks and albums refer to, and indexes the
 * library's artists by name. The tables are read in id order into in-memory indexes, and each
 * reference is then looked up there without further SQL. Tracks are tried by file key, then by
 * path, then by tags with a duration limit; albums by title and album artist, then by year. The id
 * order of the reads decides the ties, so the ORDER BY clauses are part of the matching rules.
 * Results stand at the same positions as the references in the document.
 */
#include "zuno/store/backup/backup_matches.hpp"

#include <chrono>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/domain/collapse_whitespace.hpp"

namespace zuno::store::backup {
namespace {

constexpr std::string_view kMatchReadFailed = "DB_BACKUP_READ_FAILED";

// The chains in TrackIndex and its rules for ties rely on this ascending id order.
constexpr std::string_view kMatchTracksSql =
    "SELECT id, file_key, path, title, artist_text, album_title, duration_ms FROM tracks"
    " ORDER BY id";
// The inner join leaves out an album whose album artist has no row, so such an album can never be
// matched.
constexpr std::string_view kMatchAlbumsSql =
    "SELECT al.id, al.title, ar.name, al.year FROM albums al"
    " JOIN artists ar ON ar.id = al.album_artist_id ORDER BY al.id";
constexpr std::string_view kMatchArtistsSql = "SELECT id, name FROM artists ORDER BY id";

// A text column, NULL read as the empty text; valid until the statement steps on.
std::expected<std::string_view, sqlite::Error> text_or_empty(const sqlite::Statement& statement,
                                                             int column) {
    if (statement.is_null(column))
        return std::string_view();
    return statement.text_view_at(column);
}

// Appends one part of a compound key with its length first, so that no two lists of parts
// give the same key whatever characters they hold.
void append_key_part(std::string& key, std::string_view part) {
    // The parts "ab" and "c" give "2:ab1:c", while "a" and "bc" give "1:a2:bc"; joined without
    // lengths both would be "abc".
    key += std::to_string(part.size());
    key += ':';
    key += part;
}

// `title_key` must already be collapsed, since callers do that first to turn away empty titles;
// the other two parts are collapsed here. Rows and references both go through this function, so
// their keys are comparable.
std::string tag_key(std::string_view title_key, std::string_view artists, std::string_view album) {
    std::string key;
    append_key_part(key, title_key);
    append_key_part(key, domain::collapse_whitespace(artists));
    append_key_part(key, domain::collapse_whitespace(album));
    return key;
}

// The year is left out on purpose of the key's role: albums of one title and artist but different
// years share an entry, and match_album tells them apart.
std::string album_key(std::string_view title, std::string_view album_artist) {
    std::string key;
    append_key_part(key, domain::collapse_whitespace(title));
    append_key_part(key, domain::collapse_whitespace(album_artist));
    return key;
}

struct DatedAlbum {
    std::int64_t id = 0;
    std::optional<std::int64_t> year;
};

// Marks the end of a chain, so it must never be a real row position; index_tracks limits the row
// count for that.
constexpr std::uint32_t kNoRow = std::numeric_limits<std::uint32_t>::max();

// |a - b| for any two 64-bit values, exact: the unsigned difference cannot overflow.
std::uint64_t duration_distance(std::int64_t a, std::int64_t b) {
    // Subtracting the signed values could overflow. Unsigned arithmetic wraps instead: for 3 and
    // -2 the difference comes out as 5, and for the two ends of the range as 2^64 - 1.
    const auto ua = static_cast<std::uint64_t>(a);
    const auto ub = static_cast<std::uint64_t>(b);
    return a >= b ? ua - ub : ub - ua;
}

// The library's tracks as read, in id order, and their three indexes. The file-key and path
// indexes point into the rows' own texts; the tag index, whose keys cost the most to make, is
// built only when a reference first comes to the tag rule. Rows sharing a key are chained in id
// order, so no key holds a list of its own.
class TrackIndex {
  public:
    struct Row {
        std::int64_t id = 0;
        std::string file_key;
        std::string path;
        std::string title;
        std::string artists;
        std::string album;
        std::int64_t duration_ms = 0;
    };

    // Rows may be added only before finish(). A later push_back could move the rows, and with them
    // the texts that the indexes' string views point into.
    void add(Row row) { rows_.push_back(std::move(row)); }

    // Once every row is in: the file-key and path indexes.
    void finish() {
        // One link per row, all set to the end marker, which chain() depends on. Rows without a
        // file key are left out of that index, or they would all match one another.
        next_same_key_.assign(rows_.size(), kNoRow);
        by_file_key_.reserve(rows_.size());
        by_path_.reserve(rows_.size());
        for (std::uint32_t at = 0; at < rows_.size(); ++at) {
            const auto& row = rows_[at];
            if (!row.file_key.empty())
                chain(by_file_key_, next_same_key_, std::string_view(row.file_key), at);
            // Rows come in id order: a later row with the same path wins.
            by_path_.insert_or_assign(std::string_view(row.path), row.id);
        }
    }

    // The first rule that finds a row decides, from the strongest evidence to the weakest. A file
    // key unknown to the library does not end the search; the path and the tags are still tried.
    // The method is not const because the tag rule may build its index.
    std::optional<TrackMatch> match(const TrackRef& ref) {
        if (ref.file_key && !ref.file_key->empty()) {
            if (auto found = by_file_key_.find(std::string_view(*ref.file_key));
                found != by_file_key_.end()) {
                // Several rows can share a file key, as copies of one file might. The row at the
                // reference's own path is preferred; if none has it, the head of the chain is
                // taken, which is the lowest id.
                for (auto at = found->second.first; at != kNoRow; at = next_same_key_[at]) {
                    if (rows_[at].path == ref.path)
                        return TrackMatch{rows_[at].id, MatchedBy::FileKey};
                }
                return TrackMatch{rows_[found->second.first].id, MatchedBy::FileKey};
            }
        }
        if (auto found = by_path_.find(std::string_view(ref.path)); found != by_path_.end())
            return TrackMatch{found->second, MatchedBy::Path};
        return match_by_tags(ref);
    }

  private:
    // First and last row of each key; `next` links the rows of one key in id order.
    template <class Key>
    using Chains = std::unordered_map<Key, std::pair<std::uint32_t, std::uint32_t>>;

    // Keeping the last row makes each append a single step. For rows 2, 5 and 9 under one key the
    // pair goes from (2, 2) to (2, 5) to (2, 9), with next[2] = 5 and next[5] = 9. `next` must
    // already have a slot for each row, and rows must come in ascending order.
    template <class Key>
    static void chain(Chains<Key>& chains, std::vector<std::uint32_t>& next, Key key,
                      std::uint32_t at) {
        auto [it, fresh] = chains.try_emplace(std::move(key), at, at);
        if (!fresh) {
            next[it->second.second] = at;
            it->second.second = at;
        }
    }

    // Called at most once, guarded by `tags_built_`, and only after all rows are in, since it
    // sizes its links from them. Its keys are owned strings because they are assembled here and
    // exist nowhere in the rows.
    void build_tag_index() {
        tags_built_ = true;
        next_same_tags_.assign(rows_.size(), kNoRow);
        by_tags_.reserve(rows_.size());
        for (std::uint32_t at = 0; at < rows_.size(); ++at) {
            const auto& row = rows_[at];
            const auto title_key = domain::collapse_whitespace(row.title);
            if (!title_key.empty())
                chain(by_tags_, next_same_tags_, tag_key(title_key, row.artists, row.album), at);
        }
    }

    std::optional<TrackMatch> match_by_tags(const TrackRef& ref) {
        const auto title_key = domain::collapse_whitespace(ref.title);
        // A title that collapses to nothing identifies no song. The index leaves such rows out
        // too, and returning here also avoids building it for this reference.
        if (title_key.empty())
            return std::nullopt;
        if (!tags_built_)
            build_tag_index();
        auto found = by_tags_.find(tag_key(title_key, ref.artists, ref.album));
        if (found == by_tags_.end())
            return std::nullopt;
        // The closest duration wins. With differences of 300 and then 100, both within the limit,
        // the second row replaces the first; with 100 and 100 the first stays.
        std::optional<TrackMatch> best;
        std::uint64_t best_difference = 0;
        for (auto at = found->second.first; at != kNoRow; at = next_same_tags_[at]) {
            const auto difference = duration_distance(rows_[at].duration_ms, ref.duration_ms);
            // The limit is inclusive: a difference of exactly kTagMatchDurationMs still counts. A
            // row whose duration was NULL takes part as 0.
            if (difference > static_cast<std::uint64_t>(kTagMatchDurationMs))
                continue;
            // Candidates come in id order: a tie keeps the lower id.
            if (!best || difference < best_difference) {
                best = TrackMatch{rows_[at].id, MatchedBy::Tags};
                best_difference = difference;
            }
        }
        return best;
    }

    // Owns the texts that the keys of `by_file_key_` and `by_path_` view, so it must stay
    // unchanged and outlive both once finish() has run.
    std::vector<Row> rows_;
    Chains<std::string_view> by_file_key_;
    std::vector<std::uint32_t> next_same_key_;
    std::unordered_map<std::string_view, std::int64_t> by_path_;
    bool tags_built_ = false;
    Chains<std::string> by_tags_;
    std::vector<std::uint32_t> next_same_tags_;
};

// The library's tracks, albums and artists as the matching looks them up.
struct LibraryIndexes {
    // Filled by the index functions below and used for one matching run. The track index has to be
    // complete before the first lookup.
    TrackIndex tracks;
    std::unordered_map<std::string, std::vector<DatedAlbum>> albums;
    ArtistNameIndex artists;
};

std::expected<void, sqlite::Error> index_tracks(sqlite::Connection& connection,
                                                LibraryIndexes& indexes) {
    auto visited = sqlite::visit_rows(
        connection, kMatchTracksSql,
        [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
            auto id = row.int64_at(0);
            auto file_key = text_or_empty(row, 1);
            auto path = text_or_empty(row, 2);
            auto title = text_or_empty(row, 3);
            auto artists = text_or_empty(row, 4);
            auto album = text_or_empty(row, 5);
            auto duration = row.optional_int64_at(6);
            // The columns are read first and their errors checked together here; none of the
            // values is used before its check.
            for (const auto* read : {&file_key, &path, &title, &artists, &album}) {
                if (!*read)
                    return std::unexpected(read->error());
            }
            if (!id)
                return std::unexpected(id.error());
            if (!duration)
                return std::unexpected(duration.error());
            // The texts are copied because the views end when the statement steps to the next row,
            // while the index keeps its rows for the whole run.
            indexes.tracks.add({*id, std::string(*file_key), std::string(*path),
                                std::string(*title), std::string(*artists), std::string(*album),
                                duration->value_or(0)});
            return {};
        });
    if (!visited)
        return std::unexpected(visited.error());
    // Must come before finish(), which numbers rows with 32 bits. A count of exactly kNoRow is
    // still allowed: its last position is kNoRow - 1, so the end marker stays free.
    if (*visited > kNoRow)
        return std::unexpected(
            sqlite::mismatch_error("more tracks than the matching indexes hold"));
    indexes.tracks.finish();
    return {};
}

std::expected<void, sqlite::Error> index_albums(sqlite::Connection& connection,
                                                LibraryIndexes& indexes) {
    auto visited =
        sqlite::visit_rows(connection, kMatchAlbumsSql,
                           [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
                               auto id = row.int64_at(0);
                               auto title = text_or_empty(row, 1);
                               auto artist = text_or_empty(row, 2);
                               auto year = row.optional_int64_at(3);
                               if (!id)
                                   return std::unexpected(id.error());
                               if (!title)
                                   return std::unexpected(title.error());
                               if (!artist)
                                   return std::unexpected(artist.error());
                               if (!year)
                                   return std::unexpected(year.error());
                               // Albums sharing a key are collected in id order, which match_album
                               // relies on to prefer the lowest id. An unknown year stays empty
                               // instead of becoming 0, since the two are treated differently
                               // there.
                               indexes.albums[album_key(*title, *artist)].push_back({*id, *year});
                               return {};
                           });
    if (!visited)
        return std::unexpected(visited.error());
    return {};
}

std::expected<void, sqlite::Error> index_artists(sqlite::Connection& connection,
                                                 LibraryIndexes& indexes) {
    auto visited =
        sqlite::visit_rows(connection, kMatchArtistsSql,
                           [&](const sqlite::Statement& row) -> std::expected<void, sqlite::Error> {
                               auto id = row.int64_at(0);
                               auto name = text_or_empty(row, 1);
                               if (!id)
                                   return std::unexpected(id.error());
                               if (!name)
                                   return std::unexpected(name.error());
                               // Rows come in id order: the lowest id keeps the key.
                               indexes.artists.try_emplace(domain::collapse_whitespace(*name), *id);
                               return {};
                           });
    if (!visited)
        return std::unexpected(visited.error());
    return {};
}

// Takes the lowest id whose year does not contradict the reference; a year missing on either side
// contradicts nothing. With candidates 4 (1999) and 7 (undated), a reference from 2005 passes over
// 4 and gets 7, while one without a year gets 4.
std::optional<std::int64_t> match_album(const LibraryIndexes& indexes, const AlbumRef& ref) {
    auto found = indexes.albums.find(album_key(ref.title, ref.album_artist));
    if (found == indexes.albums.end())
        return std::nullopt;
    for (const auto& candidate : found->second) {
        if (!ref.year || !candidate.year || *candidate.year == *ref.year)
            return candidate.id;
    }
    return std::nullopt;
}

// A system clock set before 1970 would give a negative time; it is reported as 0.
std::int64_t wall_clock_ms() {
    const auto since_epoch = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    return since_epoch < 0 ? 0 : since_epoch;
}

// Each result list has one entry per reference, empty where nothing matched, so position i answers
// for position i of the document's list. Skipping an unmatched reference would shift all later
// ones.
std::expected<BackupMatches, sqlite::Error> match_on(sqlite::Connection& connection,
                                                     const BackupDoc& doc) {
    LibraryIndexes indexes;
    // The three functions share one signature and each fills its own part of the indexes. All must
    // succeed before any lookup, so a failed read yields an error and never a partial set of
    // matches.
    for (auto* read : {&index_tracks, &index_albums, &index_artists}) {
        if (auto done = read(connection, indexes); !done)
            return std::unexpected(done.error());
    }
    BackupMatches matches;
    matches.matched_at_ms = wall_clock_ms();
    matches.tracks.reserve(doc.tracks.size());
    for (const auto& ref : doc.tracks)
        matches.tracks.push_back(indexes.tracks.match(ref));
    matches.albums.reserve(doc.albums.size());
    for (const auto& ref : doc.albums)
        matches.albums.push_back(match_album(indexes, ref));
    // Artists are not looked up here; the whole name index is handed over for lookups later on.
    // Its keys are collapsed names, so a name has to be collapsed the same way before it is
    // searched for.
    matches.artists = std::move(indexes.artists);
    return matches;
}

// Indexes the albums alone, which spares a caller that needs nothing else the reading of all
// tracks and artists. The matching rule and the order of the results are those of match_on.
std::expected<std::vector<std::optional<std::int64_t>>, sqlite::Error> match_albums_on(
    sqlite::Connection& connection, const BackupDoc& doc) {
    LibraryIndexes indexes;
    if (auto done = index_albums(connection, indexes); !done)
        return std::unexpected(done.error());
    std::vector<std::optional<std::int64_t>> albums;
    albums.reserve(doc.albums.size());
    for (const auto& ref : doc.albums)
        albums.push_back(match_album(indexes, ref));
    return albums;
}

}  // namespace

std::expected<std::vector<std::optional<std::int64_t>>, StoreError> match_backup_albums(
    sqlite::Connection& connection, const BackupDoc& doc) {
    auto albums = match_albums_on(connection, doc);
    if (!albums)
        return std::unexpected(ops::failed(kMatchReadFailed, albums.error()));
    return std::move(*albums);
}

// Works on the connection it is given, so the matching reads whatever state that connection sees,
// including changes of a transaction open on it.
std::expected<BackupMatches, StoreError> build_backup_matches(sqlite::Connection& connection,
                                                              const BackupDoc& doc) {
    auto matches = match_on(connection, doc);
    if (!matches)
        return std::unexpected(ops::failed(kMatchReadFailed, matches.error()));
    return std::move(*matches);
}

// For callers without a connection of their own: ops::read supplies one from the store, and the
// same failure code is used as in the overload above.
std::expected<BackupMatches, StoreError> build_backup_matches(const Store& store,
                                                              const BackupDoc& doc) {
    return ops::read(store, kMatchReadFailed,
                     [&](sqlite::Connection& connection) { return match_on(connection, doc); });
}

}  // namespace zuno::store::backup
