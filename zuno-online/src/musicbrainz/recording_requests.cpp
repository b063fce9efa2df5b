// The recording lookup and the recording search of the music database's web service.
#include <chrono>
#include <string>
#include <vector>

#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/client/cached_fetch.hpp"
#include "zuno/online/client/check_online_url.hpp"
#include "zuno/online/musicbrainz/mb_requests.hpp"
#include "zuno/online/musicbrainz/recording_answers.hpp"
#include "zuno/online/musicbrainz/recording_candidates.hpp"
#include "zuno/online/text/mbid.hpp"

namespace zuno::online {
namespace {

// Parts the fields of a cache key. Joined directly, artist "ab" with title "c" and artist "a" with
// title "bc" would both read "abc" and share one cached answer.
constexpr char kKeySeparator[] = "\x1f";

std::vector<std::string> recording_segments() {
    std::vector<std::string> segments(std::begin(kMbServicePathSegments),
                                      std::end(kMbServicePathSegments));
    segments.emplace_back(mb_search::kEntity);
    return segments;
}

Duration lifetime(std::int64_t seconds) {
    return std::chrono::seconds(seconds);
}

}  // namespace

// The title clause is written even for an empty title, which becomes an empty pair of quotes.
// Artist is left out when empty, album only when it is absent, so a present but empty album would
// still add a clause; the caller has to pass a query that was cleaned beforehand.
std::string recording_search_text(const TrackQuery& cleaned) {
    std::string text = std::string(mb_search::kTitleClause) + quote_query_phrase(cleaned.title);
    if (!cleaned.artist.empty()) {
        text += mb_search::kClauseJoin;
        text += mb_search::kArtistClause;
        text += quote_query_phrase(cleaned.artist);
    }
    if (cleaned.album) {
        text += mb_search::kClauseJoin;
        text += mb_search::kAlbumClause;
        text += quote_query_phrase(*cleaned.album);
    }
    return text;
}

// Lowercasing lets queries that differ only in case share one cached answer. Both separators are
// written whichever fields are empty, so a missing artist cannot move the title into its place. A
// missing album leaves nothing after the second separator.
std::string recording_search_key(const TrackQuery& cleaned) {
    std::string key(mb_search::kCachePrefix);
    key += domain::text::lowercase_full(cleaned.artist);
    key += kKeySeparator;
    key += domain::text::lowercase_full(cleaned.title);
    key += kKeySeparator;
    if (cleaned.album) {
        key += domain::text::lowercase_full(*cleaned.album);
    }
    return key;
}

std::expected<std::optional<MbRecording>, OnlineError> lookup_recording(
    OnlineClient& client, std::string_view base, std::string_view recording_id) {
    const auto id = normalize_mbid(recording_id);
    // A malformed id ends here as "no recording", not as an error, and nothing is requested.
    if (!id) {
        return std::optional<MbRecording>{};
    }
    auto segments = recording_segments();
    segments.push_back(*id);
    auto request = check_online_url(base, segments,
                                    {{std::string(mb_recording_lookup::kIncludeKey),
                                      std::string(mb_recording_lookup::kInclude)},
                                     {std::string(mb_recording_lookup::kFormatKey),
                                      std::string(mb_recording_lookup::kFormat)}});
    if (!request) {
        return std::unexpected(request.error());
    }
    request->max_bytes = mb_recording_lookup::kAnswerLimitBytes;
    request->accept = std::string(kMbAcceptHeader);
    // The key is built from the normalized id, so the same id in upper case or with blanks around
    // it reaches the same entry.
    auto body =
        fetch_json_cached(client, *request, std::string(mb_recording_lookup::kCachePrefix) + *id,
                          lifetime(kMbAnswerLifetimeSecs), lifetime(kMbNotFoundLifetimeSecs),
                          &is_usable_recording_answer);
    if (!body) {
        return std::unexpected(body.error());
    }
    // Two layers are unwrapped: the outer one held an error, this inner one is empty when there is
    // no answer body, which the caller sees as an empty optional rather than a failure.
    if (!*body) {
        return std::optional<MbRecording>{};
    }
    auto recording = read_recording_answer(**body);
    if (!recording) {
        return std::unexpected(recording.error());
    }
    return std::optional<MbRecording>(std::move(*recording));
}

std::expected<std::vector<MbRecording>, OnlineError> search_recordings(OnlineClient& client,
                                                                       std::string_view base,
                                                                       const TrackQuery& cleaned) {
    auto request =
        check_online_url(base, recording_segments(),
                         {{std::string(mb_search::kQueryKey), recording_search_text(cleaned)},
                          {std::string(mb_search::kFormatKey), std::string(mb_search::kFormat)},
                          {std::string(mb_search::kLimitKey), std::string(mb_search::kLimit)}});
    if (!request) {
        return std::unexpected(request.error());
    }
    request->max_bytes = mb_search::kAnswerLimitBytes;
    request->accept = std::string(kMbAcceptHeader);
    // The key must tell apart whatever recording_search_text tells apart beyond case. A clause
    // added there but not to the key would let one query receive the cached answer of another.
    auto body = fetch_json_cached(client, *request, recording_search_key(cleaned),
                                  lifetime(kMbAnswerLifetimeSecs),
                                  lifetime(kMbNotFoundLifetimeSecs), &is_readable_search_answer);
    if (!body) {
        return std::unexpected(body.error());
    }
    // No answer body counts as a search without hits.
    if (!*body) {
        return std::vector<MbRecording>{};
    }
    return read_search_answer(**body);
}

}  // namespace zuno::online
