#pragma once
// The stored queue document: format version, the distinct play sources in order of first use,
// and the entries in queue order.
#include <cstdint>
#include <vector>

#include "session/entry_doc.hpp"
#include "zuno/domain/playback.hpp"
#include "zuno/domain/wire/record.hpp"

namespace zuno::core::session {

struct QueueDoc {
    std::uint32_t v = 0;
    std::vector<domain::PlaySource> sources;
    std::vector<EntryDoc> entries;
};

}  // namespace zuno::core::session

namespace zuno::domain::wire {

template <>
struct Declare<core::session::QueueDoc> {
    static const auto& get() {
        using core::session::QueueDoc;
        static const auto d =
            record<QueueDoc>("QueueDoc", "zuno_lib::session")
                .object_only()
                .fields(field(&QueueDoc::v, "v"), field(&QueueDoc::sources, "sources"),
                        field(&QueueDoc::entries, "entries"));
        return d;
    }
};

}  // namespace zuno::domain::wire
