#include "tracks/lookup_lists.hpp"

#include <string_view>

namespace zuno::store::tracks {
namespace {

// A track a match lookup may still want: present, titled and without an accepted match.
constexpr std::string_view kMatchListBelongs =
    "t.missing_since IS NULL AND t.root_offline = 0 AND TRIM(t.title) <> ''"
    " AND NOT EXISTS (SELECT 1 FROM online_matches m WHERE m.entity = 'track'"
    " AND m.local_id = t.id AND m.status IN ('auto', 'confirmed'))";

// A track that may still want online lyrics: present, titled, not turned down for them, and
// without lyrics from the user or online or with timing.
constexpr std::string_view kLyricsListBelongs =
    "t.missing_since IS NULL AND t.root_offline = 0 AND TRIM(t.title) <> ''"
    " AND NOT EXISTS (SELECT 1 FROM lyrics_online_skip s WHERE s.track_id = t.id)"
    " AND NOT EXISTS (SELECT 1 FROM lyrics l WHERE l.track_id = t.id"
    " AND (l.source IN ('user', 'online') OR l.kind <> 'plain'))";

struct KeptList {
    std::string_view table;
    std::string_view belongs;
    std::string_view last_lookup;
};

constexpr KeptList kMatchList{
    "online_match_unsettled", kMatchListBelongs,
    "(SELECT mt.tried_at FROM online_match_tried mt WHERE mt.track_id = t.id)"};
constexpr KeptList kLyricsList{
    "enrich_lyrics_wanted", kLyricsListBelongs,
    "(SELECT x.tried_at FROM enrich_tried x WHERE x.feature = 'lyrics' AND x.subject_id = t.id)"};

std::string_view tracks_of(LookupListTracks which) {
    switch (which) {
        case LookupListTracks::Ids:
            return "SELECT value FROM json_each(?1)";
        case LookupListTracks::Root:
            return "SELECT id FROM tracks WHERE root_id = ?1";
        case LookupListTracks::Pending:
            break;
    }
    return "SELECT track_id FROM search_rows_pending";
}

// A row the list holds keeps its lookup time (the lookups' triggers keep it), so only the rows
// that go and the rows that come are written.
std::string take_out(const KeptList& list, std::string_view tracks) {
    return "DELETE FROM " + std::string(list.table) + " WHERE track_id IN (" + std::string(tracks) +
           ") AND NOT EXISTS (SELECT 1 FROM tracks t WHERE t.id = " + std::string(list.table) +
           ".track_id AND " + std::string(list.belongs) + ")";
}

std::string put_in(const KeptList& list, std::string_view tracks) {
    return "INSERT OR IGNORE INTO " + std::string(list.table) +
           " (track_id, tried_at) SELECT t.id, " + std::string(list.last_lookup) +
           " FROM tracks t WHERE t.id IN (" + std::string(tracks) + ") AND " +
           std::string(list.belongs) + " ORDER BY t.id";
}

std::array<std::string, 4> statements_for(LookupListTracks which) {
    const auto tracks = tracks_of(which);
    return {take_out(kMatchList, tracks), put_in(kMatchList, tracks), take_out(kLyricsList, tracks),
            put_in(kLyricsList, tracks)};
}

}  // namespace

const std::array<std::string, 4>& refresh_lookup_lists_sql(LookupListTracks which) {
    static const std::array<std::array<std::string, 4>, 3> sql = {
        statements_for(LookupListTracks::Ids), statements_for(LookupListTracks::Root),
        statements_for(LookupListTracks::Pending)};
    return sql[static_cast<std::size_t>(which)];
}

}  // namespace zuno::store::tracks
