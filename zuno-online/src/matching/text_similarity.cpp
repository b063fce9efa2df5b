/*
 * Offers the similarity functions on plain strings by building the forms on each call, and
 * supplies the word sorting those forms rely on.
 */
#include <algorithm>

#include "matching/match_forms.hpp"
#include "zuno/online/matching/match_texts.hpp"

namespace zuno::online {
float levenshtein_similarity(std::string_view a, std::string_view b) {
    return match_forms::levenshtein_similarity(match_forms::characters_of(a),
                                               match_forms::characters_of(b));
}

std::string sorted_tokens(std::string_view normalized) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = normalized.find(' ', start);
        // After the last space the count is npos - start, which substr clips to the end of the
        // text. An empty text gives one empty word and so joins back to an empty string.
        words.push_back(normalized.substr(start, space - start));
        if (space == std::string_view::npos)
            break;
        start = space + 1;
    }
    std::sort(words.begin(), words.end());
    std::string joined;
    joined.reserve(normalized.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            joined += ' ';
        joined += words[i];
    }
    return joined;
}

float text_similarity(std::string_view a, std::string_view b) {
    return match_forms::text_similarity(match_forms::make_text_form(a),
                                        match_forms::make_text_form(b));
}

}  // namespace zuno::online
