#pragma once
// The first look at a stored queue document: its format version alone, every other member
// passed over.
#include <cstdint>

#include "zuno/domain/wire/record.hpp"

namespace zuno::core::session {

struct Head {
    std::uint32_t v = 0;
};

}  // namespace zuno::core::session

namespace zuno::domain::wire {

template <>
struct Declare<core::session::Head> {
    static const auto& get() {
        static const auto d = record<core::session::Head>("Head", "zuno_lib::session")
                                  .object_only()
                                  .fields(field(&core::session::Head::v, "v"));
        return d;
    }
};

}  // namespace zuno::domain::wire
