// The fractional positions of a playlist's entries: the neighbours of a place, and the run of
// positions that fits n entries between them, renumbering the playlist only when the gap is too
// small.
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/playlists.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kPositionsWriteFailed = "DB_PLAYLISTS_WRITE_FAILED";

// Excluded ids come as a JSON array and are skipped before OFFSET counts, so an index refers to
// the entries that remain. Equal positions are ordered by id, as in the renumbering, which keeps
// the neighbours the same before and after it.
constexpr std::string_view kNeighbours =
    "SELECT position FROM playlist_items WHERE playlist_id = ?1 AND id NOT IN "
    "(SELECT value FROM json_each(?2)) ORDER BY position, id LIMIT ?3 OFFSET ?4";

// Gives the playlist's entries the positions 1, 2, 3 and so on in their present order. Excluded
// entries are numbered too, so two remaining neighbours end up at least 1 apart.
constexpr std::string_view kRenumber =
    "UPDATE playlist_items SET position = r.rn FROM (SELECT id, ROW_NUMBER() OVER (ORDER BY "
    "position, id) AS rn FROM playlist_items WHERE playlist_id = ?1) r "
    "WHERE playlist_items.id = r.id";

// The run for n entries between the neighbours that exist.
PositionRun run_between(const NeighbourPositions& around, std::uint64_t n) {
    // A run is a start and a step, and the start is not itself a free place: between 2 and 3, n =
    // 3 gives step 0.25 and the places 2.25, 2.5 and 2.75.
    const auto count = static_cast<double>(n);
    if (around.before && around.after)
        return {*around.before, (*around.after - *around.before) / (count + 1)};
    if (around.before)
        return {*around.before, 1};
    // Before a first entry at 5, n = 3 starts at 1 with step 1, so the places are 2, 3 and 4.
    if (around.after)
        return {*around.after - count - 1, 1};
    return {0, 1};
}

}  // namespace

std::expected<NeighbourPositions, StoreError> neighbour_positions(PlaylistTransaction& transaction,
                                                                  std::string_view excluded_json,
                                                                  std::int64_t playlist_id,
                                                                  std::int64_t index) {
    const bool at_front = index <= 0;
    const std::int64_t rows = at_front ? 1 : 2;
    // Index 2 skips one entry and reads two: the one before the place and the one now at it. At
    // the end of the list just the first of them exists.
    const std::int64_t skip = at_front ? 0 : index - 1;
    auto found = sqlite::collect_rows(transaction, kNeighbours, sqlite::column<double>(0),
                                      playlist_id, excluded_json, rows, skip);
    if (!found)
        return std::unexpected(ops::failed(kPositionsWriteFailed, found.error()));
    NeighbourPositions around;
    if (at_front) {
        if (!found->empty())
            around.after = (*found)[0];
        return around;
    }
    if (!found->empty())
        around.before = (*found)[0];
    if (found->size() > 1)
        around.after = (*found)[1];
    return around;
}

std::expected<PositionRun, StoreError> gap_positions(PlaylistTransaction& transaction,
                                                     std::string_view excluded_json,
                                                     std::int64_t playlist_id, std::int64_t index,
                                                     std::uint64_t n) {
    auto around = neighbour_positions(transaction, excluded_json, playlist_id, index);
    if (!around)
        return std::unexpected(std::move(around.error()));
    const PositionRun run = run_between(*around, n);
    // An open side gives step 1, so a narrow gap can arise only between two neighbours.
    if (!(around->before && around->after) || run.step >= kMinPositionStep)
        return run;
    if (auto renumbered = transaction.run(kRenumber, playlist_id); !renumbered)
        return std::unexpected(ops::failed(kPositionsWriteFailed, renumbered.error()));
    // The renumbering has changed the positions read above, so the neighbours are read again. The
    // step is then at least 1 / (n + 1).
    auto again = neighbour_positions(transaction, excluded_json, playlist_id, index);
    if (!again)
        return std::unexpected(std::move(again.error()));
    return run_between(*again, n);
}

}  // namespace zuno::store
