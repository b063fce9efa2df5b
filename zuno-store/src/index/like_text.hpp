#pragma once
// The screens' text filter, `column LIKE '%text%' ESCAPE '\'`, answered without SQLite. SQLite's
// LIKE reads both texts up to their first NUL byte, one character at a time with its own UTF-8
// reader (malformed bytes included), and compares characters exactly except ASCII letters, which
// match either case. `like_folded` gives a text as that comparison sees it: every character so
// read, ASCII letters in lower case, written again as bytes whose first byte gives the length.
// A filter text is then contained in a column's text exactly when its folded form is a byte
// substring of the column's folded form.
#include <optional>
#include <string>
#include <string_view>

namespace zuno::store::index {

std::string like_folded(std::string_view text);

// What a query's text asks of the rows.
struct LikeFilter {
    enum class Kind {
        None,      // no text, or only blanks: every row
        Contains,  // the rows whose folded text contains `folded`
        Declined,  // left to the statement (a NUL byte, or a very long text)
    };
    Kind kind = Kind::None;
    std::string folded;

    bool keeps(std::string_view folded_text) const {
        return kind == Kind::None || folded_text.find(folded) != std::string_view::npos;
    }
};

// The filter of a query's text, trimmed as the statements' pattern is.
LikeFilter like_filter(const std::optional<std::string>& text);

}  // namespace zuno::store::index
