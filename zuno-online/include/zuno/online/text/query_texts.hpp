#pragma once
// The query texts of a track: its fields cleaned for the music database's recording search and
// for the lyrics lookup, and the quoting of one search phrase.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zuno::online {

struct TrackQuery {
    std::string artist;
    std::string title;
    std::optional<std::string> album;
};

struct LrclibQuery {
    std::string artist;
    std::string title;
    std::optional<std::string> album;
    // Whole seconds.
    std::optional<std::uint32_t> duration_secs;
};

// Each field through `clean_online_text` with the name budget. An album that cleans to nothing
// becomes absent; an empty artist or title stays an empty text (callers test for it).
TrackQuery clean_track_query(const TrackQuery& query);
// The same, and a duration of 0 becomes absent.
LrclibQuery clean_lrclib_query(const LrclibQuery& query);

// The text as one phrase of the search language: between double quotes, with a backslash put
// before every double quote and every backslash. No other escape, no budget.
std::string quote_query_phrase(std::string_view text);

}  // namespace zuno::online
