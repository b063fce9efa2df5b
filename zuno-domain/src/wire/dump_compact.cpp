/*
 * Serialises JSON without whitespace, replacing invalid UTF-8 instead of throwing.
 */
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain::wire {

std::string dump_compact(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace zuno::domain::wire
