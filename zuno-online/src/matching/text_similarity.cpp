#include <algorithm>

#include "matching/match_forms.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/matching/match_texts.hpp"

namespace zuno::online {
namespace {

std::u32string code_points_of(std::string_view value) {
    std::u32string out;
    out.reserve(value.size());
    for (std::size_t offset = 0; offset < value.size();) {
        const auto step = domain::text::read_code_point(value, offset);
        out.push_back(step.code_point);
        offset += step.length;
    }
    return out;
}

}  // namespace

float levenshtein_similarity(std::string_view a, std::string_view b) {
    return match_forms::levenshtein_similarity(code_points_of(a), code_points_of(b));
}

std::string sorted_tokens(std::string_view normalized) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = normalized.find(' ', start);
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
