#pragma once
// A line of an imported playlist file that matched no track, and why.
#include <cstdint>
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class UnmatchedReasonDto : std::uint8_t {
    Unsupported,   // a stream URL, or a `file:` URL for another host
    NotInLibrary,  // no single track of the library fits
};

struct UnmatchedLineDto {
    std::uint32_t line = 0;  // 1-based
    std::string text;        // what the file says: "Artist - Title", or the path as written
    UnmatchedReasonDto reason = UnmatchedReasonDto::NotInLibrary;
    bool operator==(const UnmatchedLineDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(UnmatchedReasonDto);
ZUNO_WIRE_RECORD_CODEC(UnmatchedLineDto);

}  // namespace zuno::domain::wire
