/*
 * Prepares user or file texts for online queries: fields are cleaned to a common character budget,
 * and a phrase can be quoted for a search expression. An optional field that cleans to nothing
 * becomes absent.
 */
#include "zuno/online/text/query_texts.hpp"

#include "zuno/online/text/online_text.hpp"

namespace zuno::online {
namespace {

std::optional<std::string> clean_optional_field(const std::optional<std::string>& field) {
    if (!field) {
        return std::nullopt;
    }
    std::string cleaned = clean_online_text(*field, kNameBudget);
    if (cleaned.empty()) {
        return std::nullopt;
    }
    return cleaned;
}

}  // namespace

TrackQuery clean_track_query(const TrackQuery& query) {
    return TrackQuery{.artist = clean_online_text(query.artist, kNameBudget),
                      .title = clean_online_text(query.title, kNameBudget),
                      .album = clean_optional_field(query.album)};
}

// A duration of 0 is treated as unknown and dropped; other values pass unchanged.
LrclibQuery clean_lrclib_query(const LrclibQuery& query) {
    return LrclibQuery{
        .artist = clean_online_text(query.artist, kNameBudget),
        .title = clean_online_text(query.title, kNameBudget),
        .album = clean_optional_field(query.album),
        .duration_secs = query.duration_secs == 0u ? std::nullopt : query.duration_secs};
}

std::string quote_query_phrase(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (const char c : text) {
        // Both characters would otherwise act on the quoting itself: a"b becomes "a\"b", and a
        // trailing backslash would escape the closing quote.
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

}  // namespace zuno::online
