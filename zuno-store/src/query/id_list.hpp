#pragma once
// A list of ids as one JSON array text, for "json_each(?)".
#include <cstdint>
#include <string>
#include <vector>

namespace zuno::store::query {

inline std::string encode_id_list(const std::vector<std::int64_t>& ids) {
    std::string out = "[";
    out.reserve(ids.size() * 7 + 2);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            out += ',';
        out += std::to_string(ids[i]);
    }
    out += ']';
    return out;
}

}  // namespace zuno::store::query
