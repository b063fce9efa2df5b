/*
 * Turns lyrics answers into records in two stages: a body is first read into Wire values, which
 * keep the fields as sent, and these are then checked, cleaned and cut to size. For the first
 * stage the fast document reader is tried, and the event reader takes over when it gives nothing.
 * A wrong type or a repeated key refuses the whole body, while a record without a positive id is
 * only dropped from a search. The track-to-query conversion also lives here.
 */
#include "zuno/online/lrclib/lrclib_records.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "lrclib/lrclib_wire_document.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/online/lrclib/lrclib_requests.hpp"
#include "zuno/online/text/online_text.hpp"

namespace zuno::online {
namespace lrclib {
namespace {

using domain::wire::Value;
using ValueKind = domain::wire::Value::Kind;

// The position of a key here is the index that read_wire_field switches on, so the two must change
// together.
constexpr std::array<std::string_view, 8> kWireKeys = {"id",          "trackName",   "artistName",
                                                       "albumName",   "duration",    "instrumental",
                                                       "plainLyrics", "syncedLyrics"};

// Null succeeds and leaves the field unset, just as if the key were missing. A wrong type returns
// false, which makes the caller refuse the whole record. The other field readers follow the same
// rule.
bool read_wire_text(const Value& value, std::optional<std::string>& out) {
    if (value.is_null()) {
        return true;
    }
    if (value.kind() != ValueKind::String) {
        return false;
    }
    out = value.as_string();
    return true;
}

// A whole number that fits a signed 64-bit integer; a fraction ("5.0" too) does not.
bool read_wire_id(const Value& value, std::optional<std::int64_t>& out) {
    switch (value.kind()) {
        case ValueKind::Null:
            return true;
        case ValueKind::NegInt:
            out = value.as_neg_int();
            return true;
        case ValueKind::UInt:
            // 9223372036854775807 is the largest id accepted; one more would not survive the cast
            // below, so it is refused.
            if (value.as_uint() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return false;
            }
            out = static_cast<std::int64_t>(value.as_uint());
            return true;
        default:
            return false;
    }
}

// Takes any kind of number, unlike the id reader, because a duration may carry a fraction. Range
// checks wait until lrclib_record_from_wire.
bool read_wire_number(const Value& value, std::optional<double>& out) {
    switch (value.kind()) {
        case ValueKind::Null:
            return true;
        case ValueKind::NegInt:
        case ValueKind::UInt:
        case ValueKind::Float:
            out = value.number_as_double();
            return true;
        default:
            return false;
    }
}

bool read_wire_bool(const Value& value, std::optional<bool>& out) {
    if (value.is_null()) {
        return true;
    }
    if (value.kind() != ValueKind::Bool) {
        return false;
    }
    out = value.as_bool();
    return true;
}

bool read_wire_field(std::size_t index, const Value& value, Wire& wire) {
    switch (index) {
        case 0:
            return read_wire_id(value, wire.id);
        case 1:
            return read_wire_text(value, wire.track_name);
        case 2:
            return read_wire_text(value, wire.artist_name);
        case 3:
            return read_wire_text(value, wire.album_name);
        case 4:
            return read_wire_number(value, wire.duration);
        case 5:
            return read_wire_bool(value, wire.instrumental);
        case 6:
            return read_wire_text(value, wire.plain_lyrics);
        // Stands for index 7, the last key; read_wire skips unknown keys before calling, so no
        // larger index arrives.
        default:
            return read_wire_text(value, wire.synced_lyrics);
    }
}

// True when no key occurs twice among the members. Small records are compared pairwise; a
// record with many members (only a hostile answer has them) goes through a set.
bool keys_are_unique(const domain::wire::Object& members) {
    constexpr std::size_t kPairwiseLimit = 16;
    if (members.size() <= kPairwiseLimit) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            for (std::size_t j = i + 1; j < members.size(); ++j) {
                if (members[i].first == members[j].first) {
                    return false;
                }
            }
        }
        return true;
    }
    // The set holds views into the keys of members, which outlives it, so no key is copied. It
    // also avoids the quadratic cost of comparing pairs.
    std::unordered_set<std::string_view> seen;
    seen.reserve(members.size());
    for (const auto& member : members) {
        if (!seen.insert(member.first).second) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Wire> read_wire(const Value& value) {
    if (value.kind() != ValueKind::Object) {
        return std::nullopt;
    }
    const auto& members = value.as_object();
    // Checked over all members, so a repeated unknown key refuses the record too, although the
    // loop below ignores such keys.
    if (!keys_are_unique(members)) {
        return std::nullopt;
    }
    Wire wire;
    for (const auto& [key, member] : members) {
        std::size_t index = 0;
        while (index < kWireKeys.size() && kWireKeys[index] != key) {
            ++index;
        }
        // Unknown keys are passed over whatever their value, so extra fields in an answer do no
        // harm.
        if (index == kWireKeys.size()) {
            continue;
        }
        if (!read_wire_field(index, member, wire)) {
            return std::nullopt;
        }
    }
    return wire;
}

}  // namespace lrclib

namespace {

// Exclusive upper bound: 86400 is dropped, while 86399.6 passes and rounds up to 86400.
constexpr double kLongestDurationSecs = 86'400.0;

// The depth limit bounds the nesting of the body; any parse error is reduced to nothing.
std::optional<domain::wire::Value> parse_lrclib_body(std::string_view body) {
    auto parsed = domain::wire::parse_text(
        body, domain::wire::TextReadOptions{.max_depth = domain::wire::kAnswerDepthLimit});
    if (!parsed) {
        return std::nullopt;
    }
    return std::move(*parsed);
}

// A body that starts with a byte-order mark is left to the event reader, which decides it.
bool starts_with_bom(std::string_view body) {
    return body.starts_with("\xEF\xBB\xBF");
}

// The body as one record: the document reader where it accepts the body, else the event
// reader, which decides every refusal.
std::optional<lrclib::Wire> record_wire(std::string_view body) {
    if (!starts_with_bom(body)) {
        if (auto wire = lrclib::read_record_by_document(body)) {
            return wire;
        }
    }
    const auto parsed = parse_lrclib_body(body);
    if (!parsed) {
        return std::nullopt;
    }
    return lrclib::read_wire(*parsed);
}

// Works as record_wire does, but for an array. A single unreadable element refuses the list, and
// an empty array gives an empty list, not a failure.
std::optional<std::vector<lrclib::Wire>> list_wires(std::string_view body) {
    if (!starts_with_bom(body)) {
        if (auto wires = lrclib::read_list_by_document(body)) {
            return wires;
        }
    }
    const auto parsed = parse_lrclib_body(body);
    if (!parsed || parsed->kind() != domain::wire::Value::Kind::Array) {
        return std::nullopt;
    }
    std::vector<lrclib::Wire> wires;
    wires.reserve(parsed->as_array().size());
    for (const auto& element : parsed->as_array()) {
        auto wire = lrclib::read_wire(element);
        if (!wire) {
            return std::nullopt;
        }
        wires.push_back(std::move(*wire));
    }
    return wires;
}

// Absent text and text that is empty after the cut both become nullopt, so a record never holds
// empty lyrics.
std::optional<std::string> lyrics_text(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    std::string cut = truncate_text(*text, kLyricsBudget);
    if (cut.empty()) {
        return std::nullopt;
    }
    return cut;
}

}  // namespace

LrclibQuery lrclib_request_fields(const domain::Track& track) {
    LrclibQuery query;
    // A blank artist gives way to the album artist where there is one. Trimming only decides the
    // choice; the query gets the text untrimmed.
    if (!domain::text::trim_white_space(track.artist).empty()) {
        query.artist = track.artist;
    } else if (track.album_artist) {
        query.artist = *track.album_artist;
    }
    query.title = track.title;
    if (!domain::text::trim_white_space(track.album).empty()) {
        query.album = track.album;
    }
    // (ms + 500) / 1000 without overflow: a length near the top of the range saturates.
    std::int64_t rounded_ms = 0;
    // Rounds half up: 1499 ms gives 1 second and 1500 ms gives 2. When the addition overflows, the
    // block is skipped and the duration stays unset.
    if (!__builtin_add_overflow(track.duration_ms, std::int64_t{500}, &rounded_ms)) {
        const std::int64_t secs = rounded_ms / 1000;
        // Below 500 ms the result is 0 or negative and no duration is sent; the upper bound keeps
        // the cast lossless.
        if (secs >= 1 && secs <= std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
            query.duration_secs = static_cast<std::uint32_t>(secs);
        }
    }
    return query;
}

// The id is the one field a record cannot do without. Missing names go through cleaning as empty
// strings, and a bad duration is left out without losing the record.
std::optional<LrclibRecord> lrclib_record_from_wire(const lrclib::Wire& wire) {
    if (!wire.id || *wire.id <= 0) {
        return std::nullopt;
    }
    LrclibRecord record;
    record.id = *wire.id;
    record.title = clean_online_text(wire.track_name.value_or(std::string()), kNameBudget);
    record.artist = clean_online_text(wire.artist_name.value_or(std::string()), kNameBudget);
    record.album = clean_online_text(wire.album_name.value_or(std::string()), kNameBudget);
    // These bounds run before the cast, since converting a NaN or an out-of-range double to an
    // integer is undefined. A value such as 0.4 passes and is stored as 0.
    if (wire.duration && std::isfinite(*wire.duration) && *wire.duration > 0.0 &&
        *wire.duration < kLongestDurationSecs) {
        record.duration_secs = static_cast<std::uint32_t>(std::round(*wire.duration));
    }
    record.plain_lyrics = lyrics_text(wire.plain_lyrics);
    record.synced_lyrics = lyrics_text(wire.synced_lyrics);
    record.instrumental = wire.instrumental.value_or(false);
    return record;
}

// An unreadable body and a record without a positive id give the same error, so callers cannot
// tell which it was.
std::expected<LrclibRecord, OnlineError> lrclib_get(std::string_view body) {
    const auto wire = record_wire(body);
    if (!wire) {
        return std::unexpected(OnlineError::unreadable());
    }
    auto record = lrclib_record_from_wire(*wire);
    if (!record) {
        return std::unexpected(OnlineError::unreadable());
    }
    return std::move(*record);
}

// Repeats the id test of lrclib_record_from_wire, its only ground for refusal, so this accepts the
// same bodies as lrclib_get without cleaning any text. Keep the two tests in step.
bool is_usable_lrclib_answer(std::string_view body) {
    const auto wire = record_wire(body);
    return wire && wire->id && *wire->id > 0;
}

std::expected<std::vector<LrclibRecord>, OnlineError> lrclib_search_answer(std::string_view body) {
    // Every element must read as a record before any is kept: no partial list survives.
    const auto wires = list_wires(body);
    if (!wires) {
        return std::unexpected(OnlineError::unreadable());
    }
    std::vector<LrclibRecord> records;
    for (const auto& wire : *wires) {
        // Counts records kept, not elements read, so those skipped below for their id do not use
        // up the limit.
        if (records.size() == kLrclibSearchMaxRecords) {
            break;
        }
        if (auto record = lrclib_record_from_wire(wire)) {
            records.push_back(std::move(*record));
        }
    }
    return records;
}

}  // namespace zuno::online
