#pragma once
// The lyrics service's answers read by a whole-document parse (simdjson), several times as fast
// as the event reader on answers of megabytes of lyrics. It gives the records wherever the
// answer is one it accepts, and nothing for every body it refuses, so that the event reader
// (the strict reader with its depth limit) decides each refusal one way.
#include <optional>
#include <string_view>
#include <vector>

#include "zuno/online/lrclib/lrclib_records.hpp"

namespace zuno::online::lrclib {

// The body as one record (an object), or nothing.
std::optional<Wire> read_record_by_document(std::string_view body);
// The body as an array of records, or nothing.
std::optional<std::vector<Wire>> read_list_by_document(std::string_view body);

}  // namespace zuno::online::lrclib
