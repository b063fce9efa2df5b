#pragma once
// The MusicBrainz identifier: one shape, several entry points.
//
// The shape is exactly 36 bytes, '-' at positions 8, 13, 18 and 23 (from 0) and an ASCII
// hexadecimal digit of either case everywhere else. Each entry point below is a thin wrapper
// over `has_mbid_shape` and differs only in what it does around it:
//
// | entry point       | trims White_Space | result                                  |
// |-------------------|-------------------|-----------------------------------------|
// | `normalize_mbid`  | yes               | the id in lower case (addresses, keys)  |
// | `wire_mbid`       | no                | the id in lower case                    |
// | `is_mbid`         | no                | true or false                           |
// | `keep_if_mbid`    | no                | the text unchanged, letter case kept    |
#include <optional>
#include <string>
#include <string_view>

namespace zuno::online {

bool has_mbid_shape(std::string_view text) noexcept;

// An id handed in by a caller: trimmed, lowered, then checked.
std::optional<std::string> normalize_mbid(std::string_view text);

// An id read from an answer: lowered and checked, never trimmed.
std::optional<std::string> wire_mbid(std::optional<std::string> text);

// Either case, no trim.
bool is_mbid(std::string_view text) noexcept;

// The text as it is when it has the shape, else nothing.
std::optional<std::string> keep_if_mbid(std::optional<std::string> text);

}  // namespace zuno::online
