#pragma once
// The stored shuffle document: whether shuffle is on, its mode, and the unshuffled order of the
// entries (null when the queue keeps none).
#include <optional>
#include <vector>

#include "zuno/domain/ids.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/wire/record.hpp"

namespace zuno::core::session {

struct ShuffleDoc {
    bool on = false;
    domain::ShuffleMode mode = domain::ShuffleMode::Standard;
    std::optional<std::vector<domain::EntryId>> original;
};

}  // namespace zuno::core::session

namespace zuno::domain::wire {

template <>
struct Declare<core::session::ShuffleDoc> {
    static const auto& get() {
        using core::session::ShuffleDoc;
        static const auto d =
            record<ShuffleDoc>("ShuffleDoc", "zuno_lib::session")
                .object_only()
                .fields(field(&ShuffleDoc::on, "on"), field(&ShuffleDoc::mode, "mode"),
                        field(&ShuffleDoc::original, "original"));
        return d;
    }
};

}  // namespace zuno::domain::wire
