/*
 * Parses strict JSON: comments or extra text after the value throw.
 */
#include "json_from_text.hpp"

namespace zuno::domain {

nlohmann::json json_from_text(std::string_view text) {
    return nlohmann::json::parse(text);
}

}  // namespace zuno::domain
