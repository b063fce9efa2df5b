// The track states that the present-and-titled tests must tell apart, written into a seeded
// library: gone, offline, no title or only spaces, and titles that start with a space or below it
// (a tab, a control character) but hold more than spaces, which count as titled. Written with the
// test's own statements, so the lookup lists are written again from the rows after them.
#pragma once

#include "lib/sqlite/connection.hpp"
#include "store_test_support.hpp"
#include "zuno/testing/derived_rows_fill.hpp"

namespace zuno::store::testing {

inline void mark_edge_tracks(sqlite::Connection& db) {
    exec(db, "UPDATE tracks SET missing_since = 5 WHERE id % 23 = 0");
    exec(db, "UPDATE tracks SET root_offline = 1 WHERE id % 31 = 0");
    exec(db, "UPDATE tracks SET title = '' WHERE id % 37 = 0");
    exec(db, "UPDATE tracks SET title = '   ' WHERE id % 29 = 0");
    exec(db, "UPDATE tracks SET title = ' ' WHERE id % 43 = 0");
    exec(db, "UPDATE tracks SET title = '  Intro' WHERE id % 41 = 0");
    exec(db, "UPDATE tracks SET title = char(9) WHERE id % 47 = 0");
    exec(db, "UPDATE tracks SET title = char(1) || 'x' WHERE id % 53 = 0");
    exec(db, "UPDATE tracks SET title = '!' WHERE id % 59 = 0");
    zuno::testing::refill_lookup_lists(db);
}

}  // namespace zuno::store::testing
