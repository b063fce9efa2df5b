#pragma once
// The three requests the program makes of the lyrics service: the lookup of one song by its
// texts and length, the lookup of one record by its id, and the search. Each is a GET with
// `Accept: application/json`. The first two go through the response cache; the search never
// does.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/online/client/online_error.hpp"
#include "zuno/online/client/online_request.hpp"
#include "zuno/online/client/service_endpoints.hpp"
#include "zuno/online/lrclib/lrclib_records.hpp"
#include "zuno/online/saturating_duration.hpp"
#include "zuno/online/text/query_texts.hpp"

namespace zuno::online {

inline constexpr std::string_view kLrclibAcceptHeader = "application/json";
inline constexpr std::uint64_t kLrclibGetMaxBytes = 1'048'576;     // 1 MiB
inline constexpr std::uint64_t kLrclibSearchMaxBytes = 4'194'304;  // 4 MiB
// A found answer is kept 90 days, a not-found one 14 days.
inline constexpr Duration kLrclibAnswerLifetime = std::chrono::seconds(7'776'000);
inline constexpr Duration kLrclibNotFoundLifetime = std::chrono::seconds(1'209'600);
// The records one search gives at most.
inline constexpr std::size_t kLrclibSearchMaxRecords = 20;

inline constexpr std::string_view kLrclibGetKeyPrefix = "lrclib:get:";
inline constexpr std::string_view kLrclibIdKeyPrefix = "lrclib:id:";

// The cache key of a lookup from its cleaned query: the prefix, then the lower-cased artist,
// title and album (empty when absent) and the length in seconds (0 when absent), joined by
// U+001F.
std::string lrclib_get_cache_key(const LrclibQuery& cleaned);
// "lrclib:id:" and the id in decimal.
std::string lrclib_id_cache_key(std::int64_t id);

// /api/get with artist_name, track_name, then album_name and duration when present, from the
// cleaned (not lower-cased) query.
std::expected<OnlineRequest, OnlineError> lrclib_get_request(const LrclibClient& lrclib,
                                                             const LrclibQuery& cleaned);
// /api/get/<id>, no query.
std::expected<OnlineRequest, OnlineError> lrclib_id_request(const LrclibClient& lrclib,
                                                            std::int64_t id);

// The manual search. Blocking: call it on a blocking pool's thread. The artist and title are
// cleaned to 200 characters; an empty title answers no records without a request. Sends
// track_name, then artist_name when not empty, to /api/search, answers up to 4 MiB, read by
// `lrclib_search_answer`. A stop of `stop` ends the call with `Failed`.
std::expected<std::vector<LrclibRecord>, OnlineError> lrclib_search(const LrclibClient& lrclib,
                                                                    std::string_view artist,
                                                                    std::string_view title,
                                                                    std::stop_token stop = {});

}  // namespace zuno::online
