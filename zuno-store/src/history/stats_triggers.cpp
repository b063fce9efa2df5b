/*
 * Reads a trigger's text from the schema, drops the trigger, and later runs that text to create it
 * again. The caller holds the text between the two calls, and an empty one means there was nothing
 * to drop, so there is nothing to make.
 */
#include "history/stats_triggers.hpp"

namespace zuno::store::history {
namespace {

constexpr std::string_view kTriggerText =
    "SELECT sql FROM sqlite_schema WHERE type = 'trigger' AND name = ?1";

// The stored text of the trigger, empty when the schema has none.
std::expected<std::string, sqlite::Error> trigger_text(sqlite::Connection& connection,
                                                       std::string_view name) {
    auto read = connection.prepare(kTriggerText);
    if (!read)
        return std::unexpected(read.error());
    if (auto bound = read->bind(1, name); !bound)
        return std::unexpected(bound.error());
    auto row = read->step();
    if (!row)
        return std::unexpected(row.error());
    if (!*row)
        return std::string();
    return read->text_at(0);
}

}  // namespace

std::expected<std::string, sqlite::Error> drop_stats_trigger(sqlite::Connection& connection,
                                                             std::string_view name) {
    // The text has to be read before the drop, which removes the trigger's row from
    // `sqlite_schema`.
    auto trigger = trigger_text(connection, name);
    if (!trigger || trigger->empty())
        return trigger;
    // SQLite binds values, not names, so the trigger's name is joined into the statement.
    if (auto dropped = connection.exec("DROP TRIGGER " + std::string(name)); !dropped)
        return std::unexpected(dropped.error());
    return trigger;
}

std::expected<void, sqlite::Error> make_stats_trigger(sqlite::Connection& connection,
                                                      const std::string& text) {
    if (text.empty())
        return {};
    return connection.exec(text);
}

}  // namespace zuno::store::history
