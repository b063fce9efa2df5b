/*
 * Forwards decoding at a byte offset to the utf8proc wrapper and repacks its value and length as
 * the domain's CodePoint.
 */
#include "zuno/domain/text/utf8.hpp"

#include "lib/utf8proc/code_points.hpp"

namespace zuno::domain {

CodePoint next_code_point(std::string_view text, std::size_t at) {
    auto cp = lib::utf8proc::next_code_point(text, at);
    return {cp.value, cp.length};
}

}  // namespace zuno::domain
