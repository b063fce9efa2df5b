/*
 * Lists, creates, updates and deletes labels. Creating and updating do their checks and the write
 * in one write transaction, so the limit and the name are judged on the same state that is then
 * changed. A refusal such as a taken name or an unknown id comes back as an outcome value, while
 * the error side is kept for failures of the database.
 */
#include "zuno/store/labels.hpp"

#include <tuple>

#include "collections/label_name_taken.hpp"
#include "lib/sqlite/rows.hpp"
#include "ops/clock.hpp"
#include "ops/operation.hpp"

namespace zuno::store {
namespace {

constexpr std::string_view kLabelsWriteFailed = "DB_LABELS_WRITE_FAILED";

// Each count is a range of the assignment table's primary key, which starts with `label_id`.
constexpr std::string_view kList =
    "SELECT l.id, l.name, l.color, "
    "(SELECT COUNT(*) FROM label_tracks lt WHERE lt.label_id = l.id) AS track_count, "
    "(SELECT COUNT(*) FROM label_albums la WHERE la.label_id = l.id) AS album_count "
    "FROM labels l ORDER BY l.position, l.id";

// A new label goes to the end of the list: the first one gets position 0, and after positions 0, 1
// and 5 the next is 6, as gaps are not filled.
constexpr std::string_view kInsert =
    "INSERT INTO labels (name, color, position, created_at) "
    "VALUES (?1, ?2, (SELECT COALESCE(MAX(position) + 1, 0) FROM labels), ?3)";

// A NULL argument keeps the stored value, which is how an absent name or colour stays unchanged.
constexpr std::string_view kUpdate =
    "UPDATE labels SET name = COALESCE(?2, name), color = COALESCE(?3, color) WHERE id = ?1";

}  // namespace

std::expected<std::vector<domain::LabelDto>, StoreError> list_labels(const Store& store) {
    return ops::read(
        store, "DB_LABELS_READ_FAILED",
        [](sqlite::Connection& connection)
            -> std::expected<std::vector<domain::LabelDto>, sqlite::Error> {
            return sqlite::collect_rows(
                connection, kList,
                [](const sqlite::Statement& row) -> std::expected<domain::LabelDto, sqlite::Error> {
                    // The types follow the column order of kList, so the two must be changed
                    // together.
                    auto values = sqlite::columns<std::int64_t, std::string, std::string,
                                                  std::int64_t, std::int64_t>()(row);
                    if (!values)
                        return std::unexpected(values.error());
                    // Bound by reference so that the strings can be moved out of the row's tuple
                    // instead of copied.
                    auto& [id, name, color, tracks, albums] = *values;
                    return domain::LabelDto{id, std::move(name), std::move(color), tracks, albums};
                });
        });
}

std::expected<CreateLabelOutcome, StoreError> create_label(const Store& store,
                                                           std::string_view name,
                                                           std::string_view color) {
    const std::int64_t now_ms = ops::now_unix_ms();
    return ops::write_transaction(
        store, kLabelsWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<CreateLabelOutcome, sqlite::Error> {
            // The limit is tested before the name, so with the table full the outcome is
            // LabelLimitReached even for a name already in use.
            auto count = sqlite::one_value<std::int64_t>(connection, "SELECT COUNT(*) FROM labels",
                                                         "the label count");
            if (!count)
                return std::unexpected(count.error());
            if (*count >= kLabelLimit)
                return LabelLimitReached{};
            // A new label has no row of its own yet, so no id is excluded.
            auto taken = label_name_taken(connection, name, std::nullopt);
            if (!taken)
                return std::unexpected(taken.error());
            if (*taken)
                return LabelNameTaken{};
            if (auto inserted = connection.run(kInsert, name, color, now_ms); !inserted)
                return std::unexpected(inserted.error());
            // Has to follow the insert directly, since another insert on this connection would
            // replace the row id.
            return LabelCreated{connection.last_insert_rowid()};
        });
}

std::expected<UpdateLabelOutcome, StoreError> update_label(const Store& store, std::int64_t id,
                                                           std::optional<std::string_view> name,
                                                           std::optional<std::string_view> color) {
    return ops::write_transaction(
        store, kLabelsWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<UpdateLabelOutcome, sqlite::Error> {
            // Needed because an UPDATE for an unknown id succeeds with no row changed and would
            // look like a real update.
            auto found = sqlite::optional_row(connection, "SELECT 1 FROM labels WHERE id = ?1",
                                              sqlite::column<std::int64_t>(0), id);
            if (!found)
                return std::unexpected(found.error());
            if (!found->has_value())
                return LabelNotFound{};
            if (name) {
                // Leaving out the label's own id allows a change of letter case only, such as jazz
                // to Jazz, which would otherwise clash with itself.
                auto taken = label_name_taken(connection, *name, id);
                if (!taken)
                    return std::unexpected(taken.error());
                if (*taken)
                    return LabelNameTaken{};
            }
            // With neither name nor colour given, the row is written back with its own values and
            // the outcome is still LabelUpdated.
            if (auto updated = connection.run(kUpdate, id, name, color); !updated)
                return std::unexpected(updated.error());
            return LabelUpdated{};
        });
}

std::expected<std::uint64_t, StoreError> delete_label(const Store& store, std::int64_t id) {
    return ops::write(
        store, kLabelsWriteFailed,
        [&](sqlite::Connection& connection) -> std::expected<std::uint64_t, sqlite::Error> {
            if (auto deleted = connection.run("DELETE FROM labels WHERE id = ?1", id); !deleted)
                return std::unexpected(deleted.error());
            // Gives 1 for a deleted label and 0 for an unknown id, which is not an error. SQLite
            // does not include rows removed by foreign key actions in this number.
            return static_cast<std::uint64_t>(connection.changes());
        });
}

}  // namespace zuno::store
