#pragma once
// The tracks one label holds, its own and those of its albums, as an IN list of track ids. Read
// from the label's side, the few tracks it holds are looked up by id, where an existence test
// per track would run for every track of the library.
#include <string_view>

#include "zuno/store/sql_builder.hpp"

namespace zuno::store::query {

// `label_test` is the condition on `l` that names the label ("l.id = " or "l.name = "), its
// value bound after it and `after` (a collation, or nothing) behind the value.
inline void push_label_track_ids(SqlBuilder& sql, bool holds, std::string_view label_test,
                                 const SqlValue& value, std::string_view after = {}) {
    sql.push(holds ? "t.id IN " : "t.id NOT IN ")
        .push(
            "(SELECT lt.track_id FROM label_tracks lt JOIN labels l ON l.id = lt.label_id "
            "WHERE ")
        .push(label_test)
        .push_bind(value)
        .push(after)
        .push(
            " UNION ALL SELECT lat.id FROM label_albums la JOIN labels l ON l.id = "
            "la.label_id JOIN tracks lat ON lat.album_id = la.album_id WHERE ")
        .push(label_test)
        .push_bind(value)
        .push(after)
        .push(")");
}

}  // namespace zuno::store::query
