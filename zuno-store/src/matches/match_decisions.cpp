// The user's accept and reject of one candidate, each one transaction over the track's rows.
#include "lib/sqlite/rows.hpp"
#include "ops/operation.hpp"
#include "zuno/store/matches.hpp"

namespace zuno::store::matches {
namespace {

// Runs one statement bound to ?1 (the track) and ?2 (the recording) and gives the rows it
// changed.
std::expected<std::int64_t, sqlite::Error> changed(sqlite::Connection& connection,
                                                   std::string_view sql, std::int64_t track_id,
                                                   std::string_view mbid) {
    auto statement = connection.prepare(sql);
    if (!statement)
        return std::unexpected(statement.error());
    if (auto bound = statement->bind(1, track_id); !bound)
        return std::unexpected(bound.error());
    // Some statements use only ?1, such as the updates of online_match_tried, and SQLite refuses
    // to bind a parameter that a statement doesn't have.
    if (statement->parameter_count() >= 2) {
        if (auto bound = statement->bind(2, mbid); !bound)
            return std::unexpected(bound.error());
    }
    if (auto done = statement->run(); !done)
        return std::unexpected(done.error());
    // SQLite counts the rows an UPDATE matched, even when the new value equals the old. Accepting
    // a recording that is already confirmed therefore gives 1, and decide goes on rather than
    // reporting a missing row.
    return connection.changes();
}

// The row of the recording takes `status`; false when the track has no such row, and then
// the transaction is rolled back with nothing written.
template <class Rest>
std::expected<bool, StoreError> decide(const Store& store, std::int64_t track_id,
                                       std::string_view mbid, std::string_view first_sql,
                                       Rest&& rest) {
    // first_sql serves as both the first write and the test that the row exists. Whatever rest
    // does lands together with it or not at all, since each return before the commit leaves the
    // transaction to roll back.
    return ops::write(store, kMatchesWriteFailed,
                      [&](sqlite::Connection& connection) -> std::expected<bool, sqlite::Error> {
                          // An immediate transaction takes the write lock at the start, so no
                          // other connection can change the track's rows between the first update
                          // and what rest reads or writes.
                          auto transaction = sqlite::Transaction::begin(
                              connection, sqlite::Transaction::Kind::Immediate);
                          if (!transaction)
                              return std::unexpected(transaction.error());
                          auto first = changed(connection, first_sql, track_id, mbid);
                          if (!first)
                              return std::unexpected(first.error());
                          if (*first == 0)
                              return false;  // the destructor rolls back
                          if (auto done = rest(connection); !done)
                              return std::unexpected(done.error());
                          if (auto committed = transaction->commit(); !committed)
                              return std::unexpected(committed.error());
                          return true;
                      });
}

}  // namespace

// Leaves the chosen recording as the track's only confirmed one. With A pending, B auto and C
// pending, accepting A confirms A, rejects B and deletes C. Rows already rejected stay as they
// are, and a rejected recording can itself be accepted, as the first update doesn't look at the
// old status.
std::expected<bool, StoreError> accept_match(const Store& store, std::int64_t track_id,
                                             std::string_view mbid) {
    return decide(
        store, track_id, mbid,
        "UPDATE online_matches SET status = 'confirmed'\n"
        "WHERE entity = 'track' AND local_id = ?1 AND mbid = ?2",
        [&](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
            for (std::string_view sql : {
                     std::string_view("DELETE FROM online_matches\n"
                                      "WHERE entity = 'track' AND local_id = ?1 AND status = "
                                      "'pending' AND mbid <> ?2"),
                     std::string_view("UPDATE online_matches SET status = 'rejected'\n"
                                      "WHERE entity = 'track' AND local_id = ?1 AND mbid <> ?2\n"
                                      "AND status IN ('auto', 'confirmed')"),
                     std::string_view("UPDATE online_match_tried SET outcome = 'matched' WHERE "
                                      "track_id = ?1"),
                 }) {
                // The counts are ignored here: a track with no other candidates, or without a row
                // in online_match_tried, changes zero rows and the accept still succeeds. Only an
                // SQL error stops the loop and undoes the confirmation.
                if (auto done = changed(connection, sql, track_id, mbid); !done)
                    return std::unexpected(done.error());
            }
            return {};
        });
}

std::expected<bool, StoreError> reject_match(const Store& store, std::int64_t track_id,
                                             std::string_view mbid) {
    return decide(
        store, track_id, mbid,
        "UPDATE online_matches SET status = 'rejected'\n"
        "WHERE entity = 'track' AND local_id = ?1 AND mbid = ?2",
        [&](sqlite::Connection& connection) -> std::expected<void, sqlite::Error> {
            // Runs after the first update within the same transaction, so the recording just
            // rejected no longer counts as live.
            auto live = sqlite::optional_row(
                connection,
                "SELECT 1 FROM online_matches\n"
                "WHERE entity = 'track' AND local_id = ?1 AND status IN ('pending', 'auto', "
                "'confirmed')\n"
                "LIMIT 1",
                sqlite::column<std::int64_t>(0), track_id);
            if (!live)
                return std::unexpected(live.error());
            // With A and B pending, rejecting A stops here because B is still open, and the
            // outcome keeps its value. Rejecting B afterwards finds no live row and sets the
            // outcome to 'none'.
            if (*live)
                return {};
            if (auto done = changed(connection,
                                    "UPDATE online_match_tried SET outcome = 'none' WHERE "
                                    "track_id = ?1",
                                    track_id, mbid);
                !done)
                return std::unexpected(done.error());
            return {};
        });
}

}  // namespace zuno::store::matches
