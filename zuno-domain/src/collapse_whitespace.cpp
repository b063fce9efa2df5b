#include "zuno/domain/collapse_whitespace.hpp"

#include "zuno/domain/unicode_text.hpp"

namespace zuno::domain {

std::string collapse_whitespace(std::string_view text) {
    return unicode_lowercase(join_white_space(text));
}

}  // namespace zuno::domain
