#pragma once
// Prints SQLite's plan for a statement to stderr, so a benchmark's output shows which index
// each timed query walks.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lib/sqlite/connection.hpp"

namespace zuno::bench {

inline void print_query_plan(store::sqlite::Connection& db, std::string_view what,
                             std::string_view sql) {
    auto plan = db.prepare("EXPLAIN QUERY PLAN " + std::string(sql));
    if (!plan)
        throw std::runtime_error(plan.error().text());
    std::fprintf(stderr, "-- plan of %.*s\n", static_cast<int>(what.size()), what.data());
    while (*plan->step())
        std::fprintf(stderr, "   %s\n", plan->text_at(3).value_or("?").c_str());
}

}  // namespace zuno::bench
