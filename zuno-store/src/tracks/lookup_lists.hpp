#pragma once
// The two kept lists of the tracks a lookup may still want (`online_match_unsettled`,
// `enrich_lyrics_wanted`), written again for a set of tracks from their rows. No trigger on
// `tracks` keeps them: every writer of a track's row, its title, its missing time or its root's
// being offline brings the lists up to date for the tracks it wrote, set-wise and inside its own
// transaction. What the smaller tables decide (matches, lookups, lyrics, refusals) their triggers
// keep.
#include <array>
#include <cstdint>
#include <expected>
#include <string>

#include "lib/sqlite/error.hpp"

namespace zuno::store::tracks {

// Which tracks a refresh reads, bound as its one value (?1).
enum class LookupListTracks {
    Ids,      // a JSON array of track ids
    Root,     // every track of a root id
    Pending,  // the tracks listed in `search_rows_pending` (nothing bound)
};

// The statements of a refresh, in the order they run: per list, the listed tracks that no longer
// belong are taken out, then those that belong and are missing go in with their last lookup.
const std::array<std::string, 4>& refresh_lookup_lists_sql(LookupListTracks which);

// Runs the refresh on `runner` (a connection or a statement cache), inside the caller's
// transaction.
template <class Runner, class... Value>
std::expected<void, sqlite::Error> refresh_lookup_lists(Runner& runner, LookupListTracks which,
                                                        const Value&... value) {
    for (const auto& sql : refresh_lookup_lists_sql(which)) {
        if (auto done = runner.run(sql, value...); !done)
            return done;
    }
    return {};
}

}  // namespace zuno::store::tracks
