#pragma once
// The two kinds of duplicate tracks the health report finds; the store groups by it and the
// report sends it as `DuplicateKindDto`.
#include <cstdint>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class DuplicateKind : std::uint8_t {
    SameFile,  // the same file content at several paths
    SameTags,  // the same artist and title and about the same length, in different files
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(DuplicateKind);

}  // namespace zuno::domain::wire
