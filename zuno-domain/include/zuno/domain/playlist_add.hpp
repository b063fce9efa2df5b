#pragma once
// Adding tracks to a playlist: what to do with a track it already holds, and what the add did.
#include <cstdint>
#include <expected>

#include "zuno/domain/app_error_wire.hpp"
#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class OnDuplicateDto : std::uint8_t {
    Add,   // add it again
    Skip,  // leave it out
};

// `added` + `skipped` is the number of ids asked for.
struct AddResultDto {
    std::int64_t added = 0;
    std::int64_t skipped = 0;  // already there (when skipping), repeated, or not in the library
    bool operator==(const AddResultDto&) const = default;
};

using AddResult = std::expected<AddResultDto, AppErrorWire>;

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(OnDuplicateDto);
ZUNO_WIRE_RECORD_CODEC(AddResultDto);

}  // namespace zuno::domain::wire
