/*
 * Turns album titles into keys that let the discs of one set share a group, and recognises names
 * that stand for various artists. album_group_key peels trailing markers one at a time, asking
 * is_disc_marker about the text in the closing brackets or after the last " - ". A marker goes
 * only while some text is left before it, so a title that is nothing but "(Disc 1)" keeps it.
 */
#include "catalog/grouping_keys.hpp"

#include <algorithm>
#include <array>

#include "zuno/domain/text/char_lowercase.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store::catalog {
namespace {

// Empty text passes too, so the caller checks the length first.
bool all_digits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view strip_end(std::string_view text) {
    return domain::text::trim_white_space(text);
}

}  // namespace

// Consumes the lowercased text from the left: "Disc 1 of 2" becomes " 1 of 2", "1 of 2", "of 2"
// and finally "2", which passes.
bool is_disc_marker(std::string_view text) {
    std::string lowered = domain::text::lowercase_each_char(domain::text::trim_white_space(text));
    std::string_view rest = lowered;
    // A bare "disc" gets through here and is refused below, once nothing is left after the word.
    if (rest.size() > 3 && (rest.starts_with("disc") || rest.starts_with("disk"))) {
        rest.remove_prefix(4);
    } else if (rest.size() >= 2 && rest.starts_with("cd")) {
        rest.remove_prefix(2);
    } else {
        return false;
    }
    // Separators are optional and may repeat, so "cd2" and "cd #2" both reach the digits.
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '#' || rest.front() == '.'))
        rest.remove_prefix(1);
    if (rest.empty())
        return false;
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    // Four digits or more are refused, which keeps a text like "CD 2001" in the title.
    if (digits < 1 || digits > 3)
        return false;
    rest = domain::text::trim_white_space(rest.substr(digits));
    if (rest.empty())
        return true;
    if (rest.starts_with("of")) {
        rest.remove_prefix(2);
    } else if (rest.starts_with("/")) {
        rest.remove_prefix(1);
    } else {
        return false;
    }
    rest = domain::text::trim_white_space(rest);
    return rest.size() >= 1 && rest.size() <= 3 && all_digits(rest);
}

std::string album_group_key(std::string_view title) {
    static constexpr std::array<std::pair<char, char>, 3> kBrackets{
        {{'(', ')'}, {'[', ']'}, {'{', '}'}}};
    std::string text = domain::text::join_white_space_runs(title);
    // One pass removes at most one marker and then starts again, so "Live (Disc 1) [CD 2]" loses
    // both. Each removal shortens the text, so the loop ends.
    while (true) {
        bool applied = false;
        bool stop = false;
        for (auto [open, close] : kBrackets) {
            if (text.empty() || text.back() != close)
                continue;
            auto opening = text.rfind(open, text.size() - 1);
            if (opening == std::string::npos)
                continue;
            // The length leaves out both brackets: "X (CD 1)" has size 8 and its opening at 2, so
            // 4 characters from position 3 give "CD 1".
            std::string_view inside(text.data() + opening + 1, text.size() - opening - 2);
            if (!is_disc_marker(inside))
                continue;
            auto before = strip_end(std::string_view(text).substr(0, opening));
            if (before.empty()) {
                stop = true;
            } else {
                // before is a view into text, so it is copied to a new string before text is
                // replaced.
                text = std::string(before);
                applied = true;
            }
            break;
        }
        if (stop)
            return text;
        if (applied)
            continue;
        auto dash = text.rfind(" - ");
        // The separator is three characters long: in "Album - CD 2" it starts at 5, and the text
        // tested from 8 is "CD 2".
        if (dash != std::string::npos && is_disc_marker(std::string_view(text).substr(dash + 3))) {
            auto before = strip_end(std::string_view(text).substr(0, dash));
            if (before.empty())
                return text;
            text = std::string(before);
            continue;
        }
        return text;
    }
}

// The whole trimmed name has to equal an entry, so a longer name that merely begins with "various"
// is refused. New entries have to be in lower case, since the name is lowercased before the
// search.
bool is_various_artists(std::string_view name) {
    static constexpr std::array<std::string_view, 9> kNames{"va",
                                                            "v/a",
                                                            "v.a.",
                                                            "various",
                                                            "diversos",
                                                            "various artists",
                                                            "varios artistas",
                                                            "vários artistas",
                                                            "artistas variados"};
    auto lowered = domain::text::lowercase_each_char(domain::text::trim_white_space(name));
    return std::find(kNames.begin(), kNames.end(), lowered) != kNames.end();
}

}  // namespace zuno::store::catalog
