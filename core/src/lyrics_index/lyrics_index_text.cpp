/*
 * Builds the text a track is searched by: the best-ranked stored row is parsed and its lines are
 * joined with newlines, up to a limit counted in characters. A failure in choosing or parsing is
 * logged and gives an empty text, the same as a track without lyrics.
 */
#include "zuno/core/lyrics_index/lyrics_index_text.hpp"

#include <utility>

#include "zuno/core/lyrics/choose_lyrics.hpp"
#include "zuno/core/lyrics_index/lyrics_index.hpp"
#include "zuno/domain/contained.hpp"
#include "zuno/domain/log.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/lyrics/parse.hpp"

namespace zuno::core::lyrics_index {

namespace {

std::string joined_line_texts(const zuno::lyrics::Lyrics& parsed) {
    std::string text;
    std::size_t chars = 0;
    for (const auto& line : parsed.lines) {
        if (chars >= kMaxIndexTextChars) {
            break;  // already more than 99,999 characters
        }
        // Tests the text so far and not the line's position, so empty lines at the start add no
        // newlines.
        if (!text.empty()) {
            text.push_back('\n');
            ++chars;
        }
        text += line.text;
        chars += domain::text::count_code_points(line.text);
    }
    // The loop stops only between lines, so the last one can overshoot: 99,990 characters, a
    // newline and a line of 50 make 100,041, cut here to 100,000. Cutting by code points does not
    // split a UTF-8 sequence.
    return std::string(domain::text::first_code_points(text, kMaxIndexTextChars));
}

}  // namespace

std::string lyrics_index_text(std::vector<store::StoredLyricsRow> rows,
                              lyrics::LyricsParser parse) {
    auto text = domain::run_contained([&] {
        // No source is requested, so the ranking alone decides which text is indexed.
        auto choice = lyrics::choose_lyrics(std::move(rows), std::nullopt);
        if (!choice.chosen) {
            return std::string();
        }
        return joined_line_texts(parse(choice.chosen->content));
    });
    if (!text) {
        domain::log::warn(kLyricsIndexTarget,
                          "The lyrics of a track could not be read; indexed "
                          "as empty",
                          {{"error", text.error().message}});
        return {};
    }
    return std::move(*text);
}

std::string lyrics_index_text(std::vector<store::StoredLyricsRow> rows) {
    return lyrics_index_text(std::move(rows), &zuno::lyrics::parse_lrc);
}

}  // namespace zuno::core::lyrics_index
