/*
 * Turns a search string into a SearchQuery and builds full-text prefix tokens from single words.
 * The string is cut into tokens, with double quotes holding white space together; a token of the
 * form key:value with a known key sets a filter, and one whose key or value can't be used falls
 * back to plain search terms, so bad input is not an error. Repeated filters narrow years and
 * ratings but add to the lists of names. SearchWords, which splits text at white space, serves
 * both the terms and the lyrics expression.
 */
#include "zuno/store/search_syntax.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "zuno/domain/text/ascii_case.hpp"
#include "zuno/domain/text/unicode.hpp"

namespace zuno::store {

namespace {

namespace text = domain::text;

constexpr std::size_t kMaxTokens = 32;
constexpr std::size_t kMaxValueChars = 100;
constexpr std::int32_t kMaxYear = 9999;
constexpr int kMaxHalfStars = 10;

struct Token {
    std::string text;
    bool quoted = false;
};

// For artist:"two words" live this gives the tokens artist:two words and live, as quotes are
// dropped but keep the white space inside. A quote that is never closed runs to the end.
std::vector<Token> tokenize(std::string_view input) {
    std::vector<Token> tokens;
    Token current;
    bool started = false;
    bool in_quotes = false;
    auto finish = [&] {
        tokens.push_back(std::move(current));
        current = Token{};
        started = false;
    };
    for (std::size_t pos = 0; pos < input.size();) {
        const auto step = text::read_code_point(input, pos);
        const std::string_view bytes = input.substr(pos, step.length);
        pos += step.length;
        if (step.code_point == U'"') {
            in_quotes = !in_quotes;
            // Only a quote that opens the token marks it, so "year:1999" is searched as text while
            // year:"1999" is still a filter.
            if (!started)
                current.quoted = true;
            started = true;
        } else if (!in_quotes && text::is_white_space(step.code_point)) {
            if (started)
                finish();
        } else {
            current.text.append(bytes);
            started = true;
        }
    }
    if (started)
        finish();
    // Blank tokens, such as an empty pair of quotes, go first so that they don't use up the 32
    // places.
    std::erase_if(tokens, [](const Token& t) { return text::trim_white_space(t.text).empty(); });
    if (tokens.size() > kMaxTokens)
        tokens.resize(kMaxTokens);
    return tokens;
}

std::string first_chars(std::string_view s) {
    return std::string(text::first_code_points(s, kMaxValueChars));
}

void add_words(SearchQuery& query, std::string_view s) {
    // Quoted text is split as well: "two words" becomes two terms.
    SearchWords words(s);
    while (auto word = words.next())
        query.terms.push_back(first_chars(*word));
}

// A decimal integer with an optional sign, 0 to 9999, after trimming.
std::optional<std::int32_t> read_year(std::string_view s) {
    s = text::trim_white_space(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The sign is already off, so a second one is refused here, and from_chars below only has to
    // catch overflow.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    if (negative)
        value = -value;
    if (value < 0 || value > kMaxYear)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

struct Bounds {
    std::optional<std::int32_t> lower;
    std::optional<std::int32_t> upper;
};

std::optional<Bounds> read_year_value(std::string_view value) {
    // Either end may be open: 1990.. sets just the lower bound. A lone .. is refused, and so is
    // the whole range if one end can't be read.
    if (auto dots = value.find(".."); dots != std::string_view::npos) {
        const auto low = text::trim_white_space(value.substr(0, dots));
        const auto high = text::trim_white_space(value.substr(dots + 2));
        if (low.empty() && high.empty())
            return std::nullopt;
        Bounds bounds;
        if (!low.empty() && !(bounds.lower = read_year(low)))
            return std::nullopt;
        if (!high.empty() && !(bounds.upper = read_year(high)))
            return std::nullopt;
        return bounds;
    }
    auto after = [&](std::size_t n) { return read_year(value.substr(n)); };
    // The two-character signs are tested first; otherwise >=1990 would be taken as > followed by
    // =1990, which isn't a year.
    if (value.starts_with(">=")) {
        if (auto y = after(2))
            return Bounds{*y, std::nullopt};
    } else if (value.starts_with("<=")) {
        if (auto y = after(2))
            return Bounds{std::nullopt, *y};
    } else if (value.starts_with("<")) {
        if (auto y = after(1))
            return Bounds{std::nullopt, *y - 1};
    } else if (value.starts_with(">")) {
        if (auto y = after(1))
            return Bounds{*y + 1, std::nullopt};
    } else if (value.starts_with("=")) {
        if (auto y = after(1))
            return Bounds{*y, *y};
    } else if (auto y = read_year(value)) {
        return Bounds{*y, *y};
    }
    return std::nullopt;
}

// One or two digits, optionally ".0" or ".5", as half stars up to 10.
std::optional<int> read_rating(std::string_view s) {
    s = text::trim_white_space(s);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t whole = 0;
    while (whole < s.size() && whole < 3 && digit(s[whole]))
        ++whole;
    if (whole == 0 || whole > 2)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < whole; ++i)
        value = value * 10 + (s[i] - '0');
    // Doubling makes room for the half: 3.5 becomes 7 and 5 becomes 10, while 5.5 gives 11 and is
    // refused below.
    value *= 2;
    const std::string_view fraction = s.substr(whole);
    if (fraction == ".5")
        value += 1;
    else if (!fraction.empty() && fraction != ".0")
        return std::nullopt;
    if (value > kMaxHalfStars)
        return std::nullopt;
    return value;
}

std::optional<std::array<int, 2>> read_rating_value(std::string_view value) {
    if (auto dots = value.find(".."); dots != std::string_view::npos) {
        // Both ends are needed here, unlike for years, and a reversed range is refused. 3..4.5
        // gives 6 to 9.
        auto low = read_rating(value.substr(0, dots));
        auto high = read_rating(value.substr(dots + 2));
        if (!low || !high || *low > *high)
            return std::nullopt;
        return std::array{*low, *high};
    }
    auto after = [&](std::size_t n) { return read_rating(value.substr(n)); };
    if (value.starts_with(">=")) {
        if (auto r = after(2))
            return std::array{*r, kMaxHalfStars};
    } else if (value.starts_with("<=")) {
        if (auto r = after(2))
            return std::array{0, *r};
    } else if (value.starts_with("<")) {
        // The step is half a star: <3 gives 0 to 5. Nothing lies below 0 or above 10, so <0 and >5
        // are refused, which also keeps -1 out of the unsigned fields.
        if (auto r = after(1); r && *r >= 1)
            return std::array{0, *r - 1};
    } else if (value.starts_with(">")) {
        if (auto r = after(1); r && *r < kMaxHalfStars)
            return std::array{*r + 1, kMaxHalfStars};
    } else if (value.starts_with("=")) {
        if (auto r = after(1))
            return std::array{*r, *r};
    } else if (auto r = read_rating(value)) {
        return std::array{*r, *r};
    }
    return std::nullopt;
}

void merge_years(SearchQuery& query, const Bounds& bounds) {
    if (bounds.lower && (!query.year_min || *bounds.lower > *query.year_min))
        query.year_min = bounds.lower;
    if (bounds.upper && (!query.year_max || *bounds.upper < *query.year_max))
        query.year_max = bounds.upper;
}

void merge_rating(SearchQuery& query, std::array<int, 2> range) {
    // Keeps the overlap: rating:>=3 is 6 to 10 and rating:<=4 is 0 to 8, which leaves 6 to 8.
    // Ranges that don't meet leave the minimum above the maximum.
    if (query.rating_min && query.rating_max) {
        range[0] = std::max<int>(range[0], *query.rating_min);
        range[1] = std::min<int>(range[1], *query.rating_max);
    }
    query.rating_min = static_cast<std::uint8_t>(range[0]);
    query.rating_max = static_cast<std::uint8_t>(range[1]);
}

// A keyed token; false when the whole token belongs to the words instead.
bool apply_keyed(SearchQuery& query, std::string_view key, std::string_view value) {
    if (key == "artist" || key == "album" || key == "genre" || key == "label") {
        auto& list = key == "artist"  ? query.artists
                     : key == "album" ? query.albums
                     : key == "genre" ? query.genres
                                      : query.labels;
        // The value stays whole, inner spaces included, and a repeated key adds another entry.
        list.push_back(first_chars(value));
        return true;
    }
    if (key == "is") {
        const std::string flag = text::ascii_lowercase(value);
        if (flag == "lossless")
            query.lossless = true;
        else if (flag == "liked")
            query.liked = true;
        else
            return false;
        return true;
    }
    if (key == "year") {
        auto bounds = read_year_value(value);
        if (!bounds)
            return false;
        merge_years(query, *bounds);
        return true;
    }
    // The other keys have returned by now, so this relies on is_known_key; a key added there needs
    // its own branch above.
    auto range = read_rating_value(value);  // key "rating"
    if (!range)
        return false;
    merge_rating(query, *range);
    return true;
}

bool is_known_key(std::string_view key) {
    constexpr std::array<std::string_view, 7> keys = {"is",    "year",   "album", "genre",
                                                      "label", "artist", "rating"};
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

std::optional<std::string_view> SearchWords::next() {
    std::size_t pos = 0;
    auto skip_white = [&](bool white) {
        while (pos < rest_.size()) {
            const auto step = text::read_code_point(rest_, pos);
            if (text::is_white_space(step.code_point) != white)
                break;
            pos += step.length;
        }
    };
    skip_white(true);
    const std::size_t begin = pos;
    skip_white(false);
    if (pos == begin) {
        rest_ = {};
        return std::nullopt;
    }
    // The word is a view into the text that SearchWords walks through, so that text must outlive
    // it.
    const auto word = rest_.substr(begin, pos - begin);
    rest_.remove_prefix(pos);
    return word;
}

std::optional<std::string> fts_prefix_token(std::string_view word) {
    std::string body;
    body.reserve(word.size());
    for (char c : word) {
        if (c == '\0')
            continue;
        body.push_back(c);
        // SQLite's full-text search writes a quote inside a string as two, so a"b becomes "a""b"*,
        // where the star asks for a prefix match.
        if (c == '"')
            body.push_back('"');
    }
    if (body.empty())
        return std::nullopt;
    return "\"" + body + "\"*";
}

std::optional<std::string> lyrics_match_expression(SearchWords& words) {
    // Uses the first word that gives a token and leaves the later ones in words for the caller.
    while (auto word = words.next()) {
        if (auto token = fts_prefix_token(*word))
            return token;
    }
    return std::nullopt;
}

SearchQuery parse_search_syntax(std::string_view input) {
    SearchQuery query;
    for (const auto& token : tokenize(input)) {
        if (token.quoted) {
            add_words(query, token.text);
            continue;
        }
        // Splits at the first colon, so the value may hold more of them. With no colon, or nothing
        // before it, the token is plain text.
        const auto colon = token.text.find(':');
        if (colon == std::string::npos || colon == 0) {
            add_words(query, token.text);
            continue;
        }
        const std::string key =
            text::ascii_lowercase(std::string_view(token.text).substr(0, colon));
        const auto value = text::trim_white_space(std::string_view(token.text).substr(colon + 1));
        // The key was lowercased, so its letter case doesn't matter. A token with an unknown key
        // keeps its colon: part:two is searched as it stands.
        if (!is_known_key(key)) {
            add_words(query, token.text);
            continue;
        }
        // A known key with no value, such as artist: alone, adds neither a filter nor a term.
        if (value.empty())
            continue;
        if (!apply_keyed(query, key, value))
            add_words(query, token.text);
    }
    return query;
}

}  // namespace zuno::store
