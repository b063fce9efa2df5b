#pragma once
// Real database failures for the error paths, made through a second connection on the test's
// own file (use a fresh database per case): writes that a BEFORE trigger aborts, and reads of a
// table that was renamed and replaced by a view one of whose columns raises when it is read
// (always, or once a condition holds, such as a row that the command under test writes).
#include <string>

#include "zuno/testing/sql_file.hpp"

namespace zuno::testing {

inline constexpr const char* kInjectedFailure = "injected failure";

// Every `event` ("INSERT", "UPDATE" or "DELETE") on `table` fails with "injected failure".
inline void fail_writes(SqlFile& file, const std::string& table, const std::string& event) {
    file.exec("CREATE TRIGGER fail_" + table + "_" + event + " BEFORE " + event + " ON " + table +
              " BEGIN SELECT RAISE(ABORT, '" + kInjectedFailure + "'); END");
}

inline void stop_failing_writes(SqlFile& file, const std::string& table, const std::string& event) {
    file.exec("DROP TRIGGER fail_" + table + "_" + event);
}

// Renames `table` and puts a view of the same name and columns in its place, whose `column`
// is json('{') while `when` holds (SQL, checked at each read): a statement that reads that column
// then fails ("malformed JSON"). With `when` "1", every such read fails.
inline void fail_reads(SqlFile& file, const std::string& table, const std::string& column,
                       const std::string& when = "1") {
    std::string select;
    for (const auto& name :
         file.rows("SELECT name FROM pragma_table_info(" + sql_quote(table) + ") ORDER BY cid")) {
        if (!select.empty()) {
            select += ", ";
        }
        if (name != column) {
            select += name;
        } else if (when == "1") {
            select += "json('{') AS " + name;
        } else {
            select += "CASE WHEN " + when + " THEN json('{') ELSE " + name + " END AS " + name;
        }
    }
    file.exec("ALTER TABLE " + table + " RENAME TO " + table + "_hidden");
    file.exec("CREATE VIEW " + table + " AS SELECT " + select + " FROM " + table + "_hidden");
}

}  // namespace zuno::testing
