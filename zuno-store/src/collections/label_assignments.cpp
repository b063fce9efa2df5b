// Putting labels on tracks and albums, taking them off, and how many of a selection carry each.
#include <string>

#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/labels.hpp"
#include "zuno/store/track_rows.hpp"

namespace zuno::store {
namespace {

// The fixed names a target selects; no argument text ever enters a statement.
struct LinkTable {
    std::string_view table;       // the link table
    std::string_view item;        // its item column
    std::string_view item_table;  // where the item ids must exist
};

// Any target other than Album falls through to the track tables, so a new kind of target needs its
// own branch here.
LinkTable link_table(domain::LabelTargetDto target) {
    if (target == domain::LabelTargetDto::Album)
        return {"label_albums", "album_id", "albums"};
    return {"label_tracks", "track_id", "tracks"};
}

// Existing labels of ?1 times existing items of ?2.
std::string assign_insert(const LinkTable& link) {
    // The join has no condition, so it yields each pair of a label and an item. Labels 1 and 2
    // with items 10, 11 and 12, where 12 does not exist, give four pairs. OR IGNORE skips pairs
    // already stored, and they are not counted as changes.
    std::string sql =
        "WITH wanted AS (SELECT id FROM labels WHERE id IN "
        "(SELECT value FROM json_each(?1)))\nINSERT OR IGNORE INTO ";
    sql += link.table;
    sql += " (label_id, ";
    sql += link.item;
    sql += ")\nSELECT wanted.id, items.id FROM wanted, ";
    sql += link.item_table;
    sql += " AS items WHERE items.id IN (SELECT value FROM json_each(?2))";
    return sql;
}

// Takes labels as ?1 and items as ?2, the same order as the insert, so assign_labels binds both
// alike. Ids without a link simply match nothing.
std::string assign_delete(const LinkTable& link) {
    std::string sql = "DELETE FROM ";
    sql += link.table;
    sql += " WHERE label_id IN (SELECT value FROM json_each(?1)) AND ";
    sql += link.item;
    sql += " IN (SELECT value FROM json_each(?2))";
    return sql;
}

// A label that none of the given items carries gets no row at all rather than a count of 0, so the
// reader must treat an absent label as unused.
std::string usage_query(const LinkTable& link) {
    std::string sql = "SELECT label_id, COUNT(*) FROM ";
    sql += link.table;
    sql += " WHERE ";
    sql += link.item;
    sql += " IN (SELECT value FROM json_each(?1)) GROUP BY label_id ORDER BY label_id";
    return sql;
}

}  // namespace

std::expected<std::uint64_t, StoreError> assign_labels(const Store& store,
                                                       domain::LabelTargetDto target,
                                                       std::span<const std::int64_t> ids,
                                                       std::span<const std::int64_t> add,
                                                       std::span<const std::int64_t> remove) {
    // Nothing to do is answered before a write transaction is opened.
    if (ids.empty() || (add.empty() && remove.empty()))
        return 0;
    const LinkTable link = link_table(target);
    const std::string items = ids_json_array(ids);
    return ops::write_transaction(
        store, "DB_LABELS_WRITE_FAILED",
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            std::uint64_t changed = 0;
            // Adding runs before removing, so a label named in both lists ends up off the items.
            // The result counts row changes, not the net effect: label 4 in both lists, on item 10
            // that lacked it, is one insert and one delete and returns 2.
            if (!add.empty()) {
                if (auto ran = connection.run(assign_insert(link), ids_json_array(add), items);
                    !ran)
                    return std::unexpected(ran.error());
                // Must be read right after its own statement, because the next one that changes
                // rows replaces the number.
                changed += static_cast<std::uint64_t>(connection.changes());
            }
            // Shares the transaction with the insert above, so a failure here returns an error for
            // the whole call, not a partial count.
            if (!remove.empty()) {
                if (auto ran = connection.run(assign_delete(link), ids_json_array(remove), items);
                    !ran)
                    return std::unexpected(ran.error());
                changed += static_cast<std::uint64_t>(connection.changes());
            }
            return changed;
        });
}

std::expected<std::vector<domain::LabelUsageDto>, StoreError> label_usage_counts(
    const Store& store, domain::LabelTargetDto target, std::span<const std::int64_t> ids) {
    const std::string sql = usage_query(link_table(target));
    const std::string items = ids_json_array(ids);
    return ops::read(
        store, "DB_LABELS_READ_FAILED",
        [&](sqlite::Connection& connection)
            -> std::expected<std::vector<domain::LabelUsageDto>, sqlite::Error> {
            return sqlite::collect_rows(
                connection, sql,
                [](const sqlite::Statement& row)
                    -> std::expected<domain::LabelUsageDto, sqlite::Error> {
                    // Column 0 is the label id and column 1 the number of selected items carrying
                    // it, as ordered in usage_query.
                    auto values = sqlite::columns<std::int64_t, std::int64_t>()(row);
                    if (!values)
                        return std::unexpected(values.error());
                    return domain::LabelUsageDto{std::get<0>(*values), std::get<1>(*values)};
                },
                items);
        });
}

}  // namespace zuno::store
