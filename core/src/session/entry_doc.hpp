#pragma once
// One queue entry as the stored queue document holds it: its id, its track and the index of its
// source in the document's source list.
#include <cstdint>

#include "zuno/domain/ids.hpp"
#include "zuno/domain/wire/record.hpp"

namespace zuno::core::session {

struct EntryDoc {
    domain::EntryId id;
    std::int64_t track = 0;
    std::uint64_t source = 0;
    bool next_up = false;
};

}  // namespace zuno::core::session

namespace zuno::domain::wire {

template <>
struct Declare<core::session::EntryDoc> {
    static const auto& get() {
        using core::session::EntryDoc;
        static const auto d =
            record<EntryDoc>("EntryDoc", "zuno_lib::session")
                .rename_all(Rename::CamelCase)
                .object_only()
                .fields(field(&EntryDoc::id, "id"), field(&EntryDoc::track, "track"),
                        field(&EntryDoc::source, "source"),
                        field(&EntryDoc::next_up, "next_up").default_if_missing());
        return d;
    }
};

}  // namespace zuno::domain::wire
