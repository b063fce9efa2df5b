#pragma once
// The lyrics service's record as it travels and in its cleaned form, the lookup fields of a
// track, and the readers of the service's answers. Pure functions: no request, no log.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zuno/domain/track.hpp"
#include "zuno/domain/wire/value.hpp"
#include "zuno/online/client/online_error.hpp"
#include "zuno/online/text/query_texts.hpp"

namespace zuno::online {

namespace lrclib {

// One record as the service sends it: a JSON object whose keys are all optional (a null is
// absent). Values stay as sent; `lrclib_record_from_wire` checks and cleans them.
struct Wire {
    std::optional<std::int64_t> id;
    std::optional<std::string> track_name;
    std::optional<std::string> artist_name;
    std::optional<std::string> album_name;
    std::optional<double> duration;  // seconds, integer or fraction
    std::optional<bool> instrumental;
    std::optional<std::string> plain_lyrics;
    std::optional<std::string> synced_lyrics;
    bool operator==(const Wire&) const = default;
};

// One record from its value: an object whose listed keys have their JSON types (`id` an integer
// that fits a signed 64-bit one, `instrumental` a bool, `duration` any number, the texts
// strings). Other keys are skipped with their values; a key met twice in the object, or a value
// of another type, gives nothing.
std::optional<Wire> read_wire(const domain::wire::Value& value);

}  // namespace lrclib

// A record that passed `lrclib_record_from_wire`.
struct LrclibRecord {
    std::int64_t id = 0;  // always greater than 0
    std::string title;
    std::string artist;
    std::string album;
    std::optional<std::uint32_t> duration_secs;
    std::optional<std::string> plain_lyrics;
    std::optional<std::string> synced_lyrics;
    bool instrumental = false;
    bool operator==(const LrclibRecord&) const = default;
};

// The track's lookup fields, not yet cleaned: the artist when it is not blank (taken as it is),
// else the album artist, else empty; the title; the album when not blank; the length rounded to
// whole seconds when that lies in 1 to 4,294,967,295.
LrclibQuery lrclib_request_fields(const domain::Track& track);

// Nothing without a positive id. Names cleaned to 200 characters (absent: empty); the length
// when finite and strictly between 0 and 86,400 s, rounded halves away from zero; the lyrics
// texts cut to 400,000 characters and absent when that leaves nothing; instrumental only when
// sent true.
std::optional<LrclibRecord> lrclib_record_from_wire(const lrclib::Wire& wire);

// The body as one record: one JSON object (white space around it), nested at most
// `kAnswerDepthLimit` deep, readable as a `Wire` with a positive id. Else `Unreadable`.
std::expected<LrclibRecord, OnlineError> lrclib_get(std::string_view body);

// The cache's check of a lookup's answer: the body reads as a `Wire` whose id is positive.
bool is_usable_lrclib_answer(std::string_view body);

// The search answer: one JSON array of records (white space around it), every element readable
// as a `Wire`, else `Unreadable`. The records with a positive id are converted in the array's
// order until `kLrclibSearchMaxRecords` are kept; the rest are not converted.
std::expected<std::vector<LrclibRecord>, OnlineError> lrclib_search_answer(std::string_view body);

}  // namespace zuno::online
