#pragma once
// The small query language of the search boxes: plain words, `artist:`, `album:`, `genre:` and
// `label:` values, `year:` and `rating:` bounds, `is:liked` and `is:lossless`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::store {

struct SearchQuery {
    std::vector<std::string> terms;  // plain words, in input order
    std::vector<std::string> artists;
    std::vector<std::string> albums;
    std::vector<std::string> genres;
    std::vector<std::string> labels;
    std::optional<std::int32_t> year_min;
    std::optional<std::int32_t> year_max;
    bool liked = false;
    bool lossless = false;
    std::optional<std::uint8_t> rating_min;  // half stars; present together with rating_max
    std::optional<std::uint8_t> rating_max;
    bool operator==(const SearchQuery&) const = default;
};

// Never fails: whatever is not understood becomes plain words.
SearchQuery parse_search_syntax(std::string_view text);

// The words of a text split at white space, handed out one at a time.
class SearchWords {
  public:
    explicit SearchWords(std::string_view text) : rest_(text) {}
    std::optional<std::string_view> next();

  private:
    std::string_view rest_;
};

// A word as a quoted full-text prefix query: NUL characters removed, double quotes doubled,
// then `"word"*`. Nothing when the word is left empty.
std::optional<std::string> fts_prefix_token(std::string_view word);

// The next term of the lyrics search: the next word that gives a prefix token, as that token.
std::optional<std::string> lyrics_match_expression(SearchWords& words);

}  // namespace zuno::store
