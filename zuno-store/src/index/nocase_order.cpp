/*
 * Compares two texts byte by byte with ASCII capitals folded to lower case, and lets the lengths
 * decide when no byte does.
 */
#include "index/nocase_order.hpp"

#include <algorithm>

namespace zuno::store::index {
namespace {

int fold_ascii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

}  // namespace

int nocase_compare(std::string_view left, std::string_view right) {
    const std::size_t shorter = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < shorter; ++i) {
        // Unsigned, so that a byte such as 0xC3 sorts after the ASCII letters and not below zero.
        const auto a = static_cast<unsigned char>(left[i]);
        const auto b = static_cast<unsigned char>(right[i]);
        if (fold_ascii(a) != fold_ascii(b))
            return fold_ascii(a) - fold_ascii(b);
        if (a == 0)
            break;  // both NUL: the lengths decide
    }
    if (left.size() == right.size())
        return 0;
    return left.size() < right.size() ? -1 : 1;
}

}  // namespace zuno::store::index
