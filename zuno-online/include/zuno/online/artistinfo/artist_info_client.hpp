#pragma once
// The artist information lookup over the wiki services: the artist's name and Wikidata item on
// the music database, a short biography from the encyclopedia in Portuguese or English, and a
// photo named on Wikidata with its licence and credit. Requests go one at a time, each through
// the response cache (answers and 404s kept 30 days). Blocking: call it on a blocking pool's
// thread. Logs nothing.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/wire/value.hpp"
#include "zuno/online/artistinfo/wiki_helpers.hpp"
#include "zuno/online/client/online_client.hpp"
#include "zuno/online/client/online_error.hpp"
#include "zuno/online/client/online_request.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/saturating_duration.hpp"

namespace zuno::online {

inline constexpr std::uint64_t kArtistJsonMaxBytes = 262'144;                     // 256 KiB
inline constexpr Duration kArtistJsonLifetime = std::chrono::seconds(2'592'000);  // 30 days
inline constexpr std::size_t kSummaryBudget = 3000;

struct WikiBio {
    std::string text;   // the summary, 1 to 3000 characters
    std::string lang;   // "pt" or "en"
    std::string title;  // 1 to 200 characters
    bool operator==(const WikiBio&) const = default;
};

struct OnlineArtist {
    std::string mbid;  // normalised: 36 characters, lower case
    std::string name;  // cleaned, 1 to 200 characters
    std::optional<std::string> wikidata;
    std::optional<WikiBio> bio;         // only with `wikidata`
    std::optional<CommonsPhoto> photo;  // only with `wikidata`
    bool operator==(const OnlineArtist&) const = default;
};

namespace artistinfo {

// The music database's artist answer: "id" and "name" texts (null: absent) and "relations" an
// array (absent: empty; null refused). Other keys are ignored; a key met twice or a listed key
// of another type makes it unreadable. The artist lookup's own record, apart from the artist of a
// recording's credit.
struct WireArtist {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::vector<domain::wire::Value> relations;
};

// The answer text as a `WireArtist`, or nothing when it breaks the rules above.
std::optional<WireArtist> read_wire_artist(std::string_view body);

}  // namespace artistinfo

// A Wikidata item id: 2 to 13 characters, 'Q', then ASCII digits, the second character not '0'.
bool is_wikidata_id(std::string_view text) noexcept;

// The item of the first relation of type "wikidata" whose url.resource ends, after its last
// '/', in a valid item id; relations that break any part of it are passed over.
std::optional<std::string> wikidata_from_relations(
    const std::vector<domain::wire::Value>& relations);

// Whether an error of a biography or image step counts as nothing (the lookup goes on):
// `UrlRejected`, `Status`, `TooLarge` and `Unreadable`.
bool is_tolerated_step_error(const OnlineError& error) noexcept;

// The cached JSON request of every step: Accept application/json, 256 KiB, a usable answer is a
// JSON object without "error" and with `member`. The body, nothing for a 404, or the error.
std::expected<std::optional<std::string>, OnlineError> fetch_artist_json(OnlineClient& client,
                                                                         OnlineRequest request,
                                                                         std::string_view key,
                                                                         std::string_view member);

// Nothing when the id is no MusicBrainz id (no cache access, no request) or the music database
// has no such artist; the artist; or the first error the step rules let through.
std::expected<std::optional<OnlineArtist>, OnlineError> fetch_artist_info(
    OnlineClient& client, const ServiceEndpoints& endpoints, std::string_view mbid,
    const std::vector<std::string>& languages);

}  // namespace zuno::online
