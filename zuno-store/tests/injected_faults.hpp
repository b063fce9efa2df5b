// Faults a failure table injects into a store: a trigger that raises, or a statement that fails
// for real once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "zuno/store/store.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::store::testing {

// A step that makes a trigger raise before `event` whenever `when` holds.
inline std::function<void(zuno::testing::SqlFile&)> raise_on(std::string event, std::string when) {
    return [event = std::move(event), when = std::move(when)](zuno::testing::SqlFile& sql) {
        sql.exec("CREATE TRIGGER fail_on BEFORE " + event + " WHEN " + when +
                 " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    };
}

// Options under which the first statement that starts with `start` fails for real.
inline OpenOptions fail_statement_once(std::string start) {
    OpenOptions options;
    auto failed = std::make_shared<bool>(false);
    options.hooks.statement_fault = [start = std::move(start), failed](std::string_view sql) {
        return sql.starts_with(start) && !std::exchange(*failed, true);
    };
    return options;
}

// Options under which only the `nth` statement (from 1) that starts with `start` fails for real.
inline OpenOptions fail_statement_at(std::string start, int nth) {
    OpenOptions options;
    auto seen = std::make_shared<int>(0);
    options.hooks.statement_fault = [start = std::move(start), nth, seen](std::string_view sql) {
        return sql.starts_with(start) && ++*seen == nth;
    };
    return options;
}

}  // namespace zuno::store::testing
