#pragma once
// The catalogue's real library.db with the lyrics commands registered beside the catalogue's,
// and the helpers the lyrics tests share: rows written straight into `lyrics`, the calls and
// their refusals, and the stored rows read back.
#include <gtest/gtest.h>

#include <string>

#include "catalog/catalog_library.hpp"
#include "zuno/core/commands/lyrics/lyrics_commands.hpp"
#include "zuno/testing/sql_file.hpp"

namespace zuno::core::lyrics::testing {

using nlohmann::json;

class LyricsLibrary : public catalog::CatalogLibrary {
  protected:
    LyricsLibrary() { ipc::register_lyrics_commands(host().router()); }

    std::int64_t track(const std::string& title = "t") {
        return library().add(zuno::testing::TrackSpec(title));
    }
    void store_row(std::int64_t id, const std::string& source, const std::string& kind,
                   const std::string& content, std::int64_t offset = 0) {
        sql().exec(
            "INSERT INTO lyrics (track_id, source, kind, content, offset_ms, fetched_at) "
            "VALUES (" +
            std::to_string(id) + ", " + zuno::testing::sql_quote(source) + ", " +
            zuno::testing::sql_quote(kind) + ", " + zuno::testing::sql_quote(content) + ", " +
            std::to_string(offset) + ", 1)");
    }
    // "kind|content|offset" of the track's row of `source`, or "none".
    std::string stored(std::int64_t id, const std::string& source) {
        const auto rows = sql().rows(
            "SELECT kind || '|' || content || '|' || offset_ms FROM "
            "lyrics WHERE track_id = " +
            std::to_string(id) + " AND source = '" + source + "'");
        return rows.empty() ? "none" : rows.front();
    }
    // Every row of the table, for the checks that a failure changed nothing.
    std::vector<std::string> all_rows() {
        return sql().rows(
            "SELECT track_id || '|' || source || '|' || kind || '|' || content || '|' || "
            "offset_ms FROM lyrics ORDER BY track_id, source");
    }

    ipc::InvokeOutcome call(const std::string& command, const json& args) {
        return host().invoke(command, args);
    }
    json answer(const std::string& command, const json& args) {
        auto outcome = call(command, args);
        EXPECT_TRUE(outcome.resolved()) << command << " " << args.dump() << ": " << outcome.json;
        return outcome.resolved() ? outcome.value() : json();
    }
    // The wire error of a refused call ({} when it was answered).
    json refusal(const std::string& command, const json& args) {
        auto outcome = call(command, args);
        EXPECT_FALSE(outcome.resolved()) << command << " " << args.dump();
        if (outcome.resolved()) {
            return json::object();
        }
        return json::parse(outcome.json, nullptr, false);
    }
    // True when the argument decoding refused the call (an ill-typed or a missing argument): a
    // plain rejection, never the wire error.
    bool refused_by_decoding(const std::string& command, const json& args) {
        auto outcome = call(command, args);
        return !outcome.resolved() &&
               (outcome.json.find("invalid args") != std::string::npos ||
                outcome.json.find("missing required key") != std::string::npos);
    }
};

}  // namespace zuno::core::lyrics::testing
