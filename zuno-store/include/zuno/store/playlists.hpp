#pragma once
// The playlist store: the rows of the `playlists` table with their item counts and their
// summaries (counts, covers and the snapshot flag settled), the kind and stored rules of one
// playlist, its track ids in playlist order, and the writes every playlist change goes through:
// the counts behind the limits, the creation of a manual playlist, the addition of tracks under
// a duplicate policy, the fractional positions of the entries, and the stamp of a change.
//
// A soft-deleted playlist (`deleted_at` set) does not exist for any reader here; only the counts
// behind the limits include it. Reads run on the reader pool without a transaction (the list's rows
// in one read transaction) and fail with
// "DB_PLAYLISTS_READ_FAILED"; the operations that take a connection run on the caller's open
// transaction on the writer, begin and commit nothing, and fail with "DB_PLAYLISTS_WRITE_FAILED".
// Nothing here emits an event or checks a playlist's kind before writing to it.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "zuno/domain/playlist_add.hpp"
#include "zuno/domain/smart_rules.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/store_error.hpp"

namespace zuno::store {

// Rows of `playlists` allowed, manual and smart, soft-deleted ones included.
inline constexpr std::int64_t kMaxPlaylists = 1'000;
// Smart rows of `playlists` allowed, soft-deleted ones included.
inline constexpr std::int64_t kMaxSmartPlaylists = 50;
// Entries one playlist may hold; an addition is cut to the room left.
inline constexpr std::int64_t kMaxPlaylistItems = 100'000;
// The largest window of stored track ids one call answers.
inline constexpr std::int64_t kMaxTrackIdsPage = 10'000;
// The rows the cover mosaic is taken from, and the covers it shows.
inline constexpr std::int64_t kPlaylistCoverRows = 64;
inline constexpr std::size_t kPlaylistCovers = 4;
// The smallest gap between two neighbouring entries allowed without renumbering first.
inline constexpr double kMinPositionStep = 0.000001;

// One row of the playlist query. The three counts describe the stored items whose track row
// exists (for a live smart playlist: none).
struct PlaylistRow {
    std::int64_t id = 0;
    std::string name;  // as stored
    std::optional<std::string> description;
    bool smart = false;  // `kind` = 'smart'
    std::optional<std::string> rules_json;
    std::optional<std::string> sort_json;
    std::optional<std::int64_t> folder_id;  // none: the top level
    bool pinned = false;
    std::int64_t track_count = 0;
    std::int64_t unavailable_count = 0;  // of those, missing or offline
    std::int64_t duration_ms = 0;        // unavailable ones included
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
    bool operator==(const PlaylistRow&) const = default;
};

// A playlist row completed for display: the counts of a live smart playlist are those of its
// current matches, `snapshot` is set for a smart playlist whose readable rules are not live, and
// the cover hashes (up to four distinct, non-empty) come from its first entries or matches. The
// texts are still as stored.
struct PlaylistSummary {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> description;
    bool smart = false;
    bool snapshot = false;
    std::optional<std::int64_t> folder_id;
    bool pinned = false;
    std::int64_t track_count = 0;
    std::int64_t unavailable_count = 0;
    std::int64_t duration_ms = 0;
    std::vector<std::string> cover_hashes;
    std::int64_t created_at = 0;
    std::int64_t updated_at = 0;
    bool operator==(const PlaylistSummary&) const = default;
};

// Where a playlist's entries come from.
struct MissingPlaylist {
    bool operator==(const MissingPlaylist&) const = default;
};  // no live row with that id
struct ManualPlaylist {
    bool operator==(const ManualPlaylist&) const = default;
};  // its stored items (any `kind` but exactly 'smart')
struct SmartPlaylistSource {
    domain::SmartRules rules;  // rebuilt from the two texts and checked
    // The two texts exactly as read (a NULL column as the empty text).
    std::string rules_json;
    std::string sort_json;
    bool operator==(const SmartPlaylistSource&) const = default;
};
using PlaylistItemsSource = std::variant<MissingPlaylist, ManualPlaylist, SmartPlaylistSource>;

// Every live playlist, in sidebar order (position, then id, whatever the folder), uncompleted.
std::expected<std::vector<PlaylistRow>, StoreError> list_playlist_rows(const Store& store);

// Completes one row (see PlaylistSummary). Stored rules that cannot be read count as none; a
// live smart playlist's rules that read but fail their check, or a failing statement, fail it.
std::expected<PlaylistSummary, StoreError> playlist_summary(const Store& store,
                                                            const PlaylistRow& row,
                                                            const SmartClock& clock = {});

// The same, with the totals of a live smart row already read (`live_totals_read_together`, on the
// same clock); `totals` is used for such a row only.
std::expected<PlaylistSummary, StoreError> playlist_summary(
    const Store& store, const PlaylistRow& row, const SmartClock& clock,
    const std::optional<SmartTotals>& totals);

// The same, for a live smart row reading its covers first and only then its totals: those
// `totals_read_elsewhere` answers, or else its own. The answer, failure included, is the same.
std::expected<PlaylistSummary, StoreError> playlist_summary_covers_first(
    const Store& store, const PlaylistRow& row, const SmartClock& clock,
    const std::function<std::optional<SmartTotals>()>& totals_read_elsewhere);

// The totals of the live smart rows among `rows` whose rules read and pass their check that the
// catalogue index answers (while it is current) or `smart_totals_read_together` counts in one
// pass, by playlist id, on one clock reading; every other row is left out (its summary reads its
// own).
std::expected<std::unordered_map<std::int64_t, SmartTotals>, StoreError> live_totals_read_together(
    const Store& store, std::span<const PlaylistRow> rows, const SmartClock& clock = {});

// The completed row of one live playlist, or none.
std::expected<std::optional<PlaylistSummary>, StoreError> fetch_playlist_row(
    const Store& store, std::int64_t playlist_id, const SmartClock& clock = {});

// The stored name of one live playlist, or none: for a caller that needs none of the counts.
std::expected<std::optional<std::string>, StoreError> fetch_playlist_name(const Store& store,
                                                                          std::int64_t playlist_id);

// The kind and stored rules of one live playlist. Stored rules that cannot be read or fail their
// check are the rules error ("SMART_RULES_INVALID").
std::expected<PlaylistItemsSource, StoreError> load_playlist_source(const Store& store,
                                                                    std::int64_t playlist_id);

// One window of a live playlist's track ids in playlist order, or none when there is no such
// playlist. Stored items answer their ids whatever the state of their tracks (an id once per
// entry); the limit is taken as 1 to 10,000 and a negative offset as 0. A live smart playlist
// answers its current matches (`smart_playlist_track_ids`).
std::expected<std::optional<std::vector<std::int64_t>>, StoreError> load_playlist_track_ids(
    const Store& store, std::int64_t playlist_id, std::int64_t offset, std::int64_t limit,
    const SmartClock& clock = {});

// The one writer connection with a transaction open on it, lent to a caller's body.
using PlaylistTransaction = sqlite::Connection;

// Runs `body` inside one transaction on the writer (begun immediately) and commits when it
// succeeds; when it fails, nothing of it stays. Leasing, beginning and committing fail with
// "DB_PLAYLISTS_WRITE_FAILED"; the body's own error is answered as it is. The body writes only
// the playlist tables: a current catalogue index stays current after the commit.
std::expected<void, StoreError> in_playlist_transaction(
    const Store& store,
    const std::function<std::expected<void, StoreError>(PlaylistTransaction&)>& body);

// Every row of `playlists`, soft-deleted and smart ones included.
std::expected<std::int64_t, StoreError> count_playlists(PlaylistTransaction& transaction);
// The smart rows of `playlists`, soft-deleted ones included.
std::expected<std::int64_t, StoreError> count_smart_playlists(PlaylistTransaction& transaction);
// Stamps the playlist's `updated_at`, whether or not a row matches.
std::expected<void, StoreError> touch_playlist(PlaylistTransaction& transaction,
                                               std::int64_t playlist_id, std::int64_t now_ms);

// The positions around a place among the playlist's entries other than `excluded_json` (a JSON
// array text of item ids, "[]" for none), in (position, id) order: `before` stands at
// `index` - 1, `after` at `index`; either may be absent.
struct NeighbourPositions {
    std::optional<double> before;
    std::optional<double> after;
    bool operator==(const NeighbourPositions&) const = default;
};
std::expected<NeighbourPositions, StoreError> neighbour_positions(PlaylistTransaction& transaction,
                                                                  std::string_view excluded_json,
                                                                  std::int64_t playlist_id,
                                                                  std::int64_t index);

// A run of positions: the k-th of n entries (k from 0) takes `start` + `step` × (k + 1).
struct PositionRun {
    double start = 0;
    double step = 1;
    bool operator==(const PositionRun&) const = default;
};
// The run that places `n` entries, in their order, before the entry at `index` among those other
// than `excluded_json` (after the last when `index` is their number). Only when both neighbours
// exist and their gap leaves a step below kMinPositionStep is the whole playlist renumbered
// 1, 2, 3, … first (excluded entries included); nothing else rewrites an entry.
std::expected<PositionRun, StoreError> gap_positions(PlaylistTransaction& transaction,
                                                     std::string_view excluded_json,
                                                     std::int64_t playlist_id, std::int64_t index,
                                                     std::uint64_t n);

// What an addition did; `added` + `skipped` is the number of ids asked for.
struct AddedItems {
    std::int64_t added = 0;
    std::int64_t skipped = 0;
    bool operator==(const AddedItems&) const = default;
};
// Adds the tracks that have a row in `tracks`, in the order given, at entry `insert_at` (none,
// or past the end: appended). `Add` keeps every occurrence; `Skip` drops the tracks the playlist
// holds and repeats in the request. The playlist keeps at most kMaxPlaylistItems entries: later
// candidates are skipped. When something is added, `updated_at` becomes `now_ms`, which every new
// entry carries. An empty request runs no statement.
std::expected<AddedItems, StoreError> add_playlist_items(PlaylistTransaction& transaction,
                                                         std::int64_t playlist_id,
                                                         std::span<const std::int64_t> track_ids,
                                                         std::optional<std::uint64_t> insert_at,
                                                         domain::OnDuplicateDto policy,
                                                         std::int64_t now_ms);

// A manual playlist at the top level, after every position of `playlists`, holding the tracks
// (the add policy), in one transaction on the writer; refused when `playlists` already has
// kMaxPlaylists rows. The name and description are stored as given.
struct PlaylistCreated {
    std::int64_t id = 0;
    // Its completed row as the commit left it, read on the writer right after; none when that
    // read failed (the caller reads it again).
    std::optional<PlaylistSummary> row;
};
struct PlaylistLimitReached {};
using CreatePlaylistOutcome = std::variant<PlaylistCreated, PlaylistLimitReached>;
std::expected<CreatePlaylistOutcome, StoreError> create_playlist(
    const Store& store, std::string_view name, std::optional<std::string_view> description,
    std::span<const std::int64_t> track_ids, std::int64_t now_ms);

// The name, or the description (none: NULL), of a live playlist, with `updated_at` = `now_ms`.
// False when no live row has that id.
std::expected<bool, StoreError> rename_playlist(const Store& store, std::int64_t playlist_id,
                                                std::string_view name, std::int64_t now_ms);
std::expected<bool, StoreError> set_playlist_description(
    const Store& store, std::int64_t playlist_id, std::optional<std::string_view> description,
    std::int64_t now_ms);

}  // namespace zuno::store
