// The JSON form: {"format": "zuno-ledger", "tracks": [...], "version": 1}, every object's
// members in byte order of their keys, indented by two spaces.
#include <nlohmann/json.hpp>

#include "ledger/document_forms.hpp"
#include "zuno/core/ledger/ledger_document.hpp"

namespace zuno::core::ledger {

namespace {

template <class T>
nlohmann::json value_or_null(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

std::string write_ledger_json(std::span<const store::LedgerRow> rows) {
    // nlohmann::json keeps object members sorted by key, which is the order the form asks.
    auto tracks = nlohmann::json::array();
    for (const auto& row : rows) {
        tracks.push_back({
            {"fileKey", row.file_key},
            {"status", row.status},
            {"title", value_or_null(row.title)},
            {"artists", value_or_null(row.artists)},
            {"album", value_or_null(row.album)},
            {"albumArtist", value_or_null(row.album_artist)},
            {"year", value_or_null(row.year)},
            {"durationMs", value_or_null(row.duration_ms)},
            {"lastPath", row.last_path},
            {"firstSeenAt", format_ledger_timestamp(row.first_seen_at)},
            {"lastSeenAt", format_ledger_timestamp(row.last_seen_at)},
        });
    }
    const nlohmann::json document = {
        {"format", "zuno-ledger"},
        {"version", 1},
        {"tracks", std::move(tracks)},
    };
    // File names and tags may hold bytes that are not UTF-8; they are written as U+FFFD.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zuno::core::ledger
