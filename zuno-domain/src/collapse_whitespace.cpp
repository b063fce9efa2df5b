#include "zuno/domain/collapse_whitespace.hpp"

#include "zuno/domain/text/char_lowercase.hpp"

namespace zuno::domain {

std::string collapse_whitespace(std::string_view text) {
    return text::lowercase_each_char(text::join_white_space_runs(text));
}

}  // namespace zuno::domain
