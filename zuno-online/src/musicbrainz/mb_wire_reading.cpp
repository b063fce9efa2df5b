/*
 * Turns a parsed value tree into wire records, checking the kind of each listed value. The record
 * readers hand an array of keys and a lambda to one shared member walk; the lambda picks the
 * target field by the key's index, so a key array and its lambda must change together. Nested
 * lists go through the list reader, which calls the next record's reader for each element. A wrong
 * kind returns false up through every level, so a recording is read whole or not at all, while an
 * absent key leaves its field as constructed. A search's top level differs: its recordings are
 * moved out unread.
 */
#include "musicbrainz/mb_wire_reading.hpp"

#include <array>
#include <bitset>
#include <limits>

namespace zuno::online::mb_wire {
namespace {

using domain::wire::Member;
using domain::wire::Value;
using Kind = domain::wire::Value::Kind;

// Walks an object's members, handing each listed key's value to `read_field` with the key's
// index. Keys not listed are skipped with their values. Under `LaterWins` the members are
// walked from the end, so the last of two equal keys is the one read and the earlier is
// skipped unread, as a generic document would have dropped it.
template <std::size_t N, class ReadField>
bool read_members(const Value& value, const std::array<std::string_view, N>& keys,
                  RepeatedKeys repeated, ReadField&& read_field) {
    if (value.kind() != Kind::Object)
        return false;
    // One bit for each listed key, set at its first visit. Repeats are tracked here and not by
    // looking at the field, because a null value leaves its field as empty as an absent key does.
    std::bitset<N> set;
    const auto visit = [&](const Member& member) {
        std::size_t index = 0;
        while (index < N && keys[index] != member.first)
            ++index;
        if (index == N)
            return true;
        // With {"id":"a","id":"b"}, Refuse fails the whole record at "b". LaterWins meets "b"
        // first and returns true at "a" without reading it, so an earlier value of the wrong kind
        // does no harm.
        if (set.test(index))
            return repeated == RepeatedKeys::LaterWins;
        set.set(index);
        return read_field(index, member.second);
    };
    const auto& members = value.as_object();
    if (repeated == RepeatedKeys::Refuse) {
        for (const auto& member : members) {
            if (!visit(member))
                return false;
        }
    } else {
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            if (!visit(*it))
                return false;
        }
    }
    return true;
}

// Null ends up like an absent key, as an empty optional; "" stays a text that is present.
bool read_text(const Value& value, std::optional<std::string>& out) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (value.kind() != Kind::String)
        return false;
    out = value.as_string();
    return true;
}

// A count is written as a whole number without sign, fraction or exponent, up to 2^32 - 1.
// "-0" reads as a signed integer and "12.0" or "1e1" as a float: both are refused.
bool read_count(const Value& value, std::optional<std::uint32_t>& out) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    // The range is tested before the cast below: 4294967295 passes, while 4294967296 is refused,
    // where the cast alone would turn it into 0.
    if (value.kind() != Kind::UInt || value.as_uint() > std::numeric_limits<std::uint32_t>::max())
        return false;
    out = static_cast<std::uint32_t>(value.as_uint());
    return true;
}

// Looser than a count: -5 and 1.5e3 are both read. The range is left to length_in_ms, which turns
// -5 into no length and so keeps the recording.
bool read_number(const Value& value, std::optional<double>& out) {
    if (value.is_null()) {
        out.reset();
        return true;
    }
    if (value.kind() != Kind::NegInt && value.kind() != Kind::UInt && value.kind() != Kind::Float)
        return false;
    out = value.number_as_double();
    return true;
}

// A list must be an array (null refused), every element readable as one record.
template <class Record, class ReadOne>
bool read_list(const Value& value, std::vector<Record>& out, ReadOne&& read_one) {
    if (value.kind() != Kind::Array)
        return false;
    const auto& elements = value.as_array();
    out.clear();
    out.reserve(elements.size());
    for (const auto& element : elements) {
        auto record = read_one(element);
        // One unreadable element refuses the list and with it the enclosing record. Elements
        // already pushed stay in `out`, but the record that holds them is dropped by its reader.
        if (!record)
            return false;
        out.push_back(std::move(*record));
    }
    return true;
}

// A key's position here is the index its reader's lambda tests. The same keys stand in
// listed_keys, which decides what the event reader keeps, so a key added only here would never be
// found in that tree.
constexpr std::array<std::string_view, 1> kTrackKeys = {"number"};
constexpr std::array<std::string_view, 2> kMediumKeys = {"track-count", "track"};
constexpr std::array<std::string_view, 6> kReleaseKeys = {"id",   "title",       "status",
                                                          "date", "track-count", "media"};
constexpr std::array<std::string_view, 2> kArtistKeys = {"id", "name"};
constexpr std::array<std::string_view, 3> kCreditKeys = {"name", "joinphrase", "artist"};
constexpr std::array<std::string_view, 5> kRecordingKeys = {"id", "title", "length",
                                                            "artist-credit", "releases"};

std::optional<WireTrack> read_track(const Value& value, RepeatedKeys repeated) {
    WireTrack track;
    const bool ok = read_members(value, kTrackKeys, repeated, [&](std::size_t, const Value& v) {
        return read_text(v, track.number);
    });
    return ok ? std::optional(std::move(track)) : std::nullopt;
}

std::optional<WireMedium> read_medium(const Value& value, RepeatedKeys repeated) {
    WireMedium medium;
    const bool ok =
        read_members(value, kMediumKeys, repeated, [&](std::size_t index, const Value& v) {
            // Index 0 is "track-count"; the only other index is 1, "track". `repeated` is passed
            // on to the tracks, so one rule for repeats holds at every depth.
            if (index == 0)
                return read_count(v, medium.track_count);
            return read_list(v, medium.track,
                             [&](const Value& element) { return read_track(element, repeated); });
        });
    return ok ? std::optional(std::move(medium)) : std::nullopt;
}

std::optional<WireRelease> read_release(const Value& value, RepeatedKeys repeated) {
    WireRelease release;
    const bool ok =
        read_members(value, kReleaseKeys, repeated, [&](std::size_t index, const Value& v) {
            switch (index) {
                case 0:
                    return read_text(v, release.id);
                case 1:
                    return read_text(v, release.title);
                case 2:
                    return read_text(v, release.status);
                case 3:
                    return read_text(v, release.date);
                case 4:
                    return read_count(v, release.track_count);
                // Reached only by index 5, "media". A key added to the array needs its own case,
                // or its value would be read as a list of media.
                default:
                    return read_list(v, release.media, [&](const Value& element) {
                        return read_medium(element, repeated);
                    });
            }
        });
    return ok ? std::optional(std::move(release)) : std::nullopt;
}

std::optional<WireArtist> read_artist(const Value& value, RepeatedKeys repeated) {
    WireArtist artist;
    const bool ok =
        read_members(value, kArtistKeys, repeated, [&](std::size_t index, const Value& v) {
            return read_text(v, index == 0 ? artist.id : artist.name);
        });
    return ok ? std::optional(std::move(artist)) : std::nullopt;
}

std::optional<WireCredit> read_credit(const Value& value, RepeatedKeys repeated) {
    WireCredit credit;
    const bool ok =
        read_members(value, kCreditKeys, repeated, [&](std::size_t index, const Value& v) {
            if (index == 0)
                return read_text(v, credit.name);
            if (index == 1)
                return read_text(v, credit.joinphrase);
            // Null has to be caught before read_artist, which refuses whatever is not an object;
            // here it means a credit without an artist.
            if (v.is_null()) {
                credit.artist.reset();
                return true;
            }
            credit.artist = read_artist(v, repeated);
            // Past the null test an empty artist can only mean an unreadable one, so it refuses
            // the credit.
            return credit.artist.has_value();
        });
    return ok ? std::optional(std::move(credit)) : std::nullopt;
}

}  // namespace

std::optional<WireRecording> read_recording(const Value& value, RepeatedKeys repeated) {
    WireRecording recording;
    const bool ok =
        read_members(value, kRecordingKeys, repeated, [&](std::size_t index, const Value& v) {
            switch (index) {
                case 0:
                    return read_text(v, recording.id);
                case 1:
                    return read_text(v, recording.title);
                case 2:
                    // Read as a number and not as a count, so a length of 1234.5 does not refuse
                    // the recording; rounding comes later, in recording_from_wire.
                    return read_number(v, recording.length);
                case 3:
                    return read_list(v, recording.artist_credit, [&](const Value& element) {
                        return read_credit(element, repeated);
                    });
                default:
                    return read_list(v, recording.releases, [&](const Value& element) {
                        return read_release(element, repeated);
                    });
            }
        });
    return ok ? std::optional(std::move(recording)) : std::nullopt;
}

// Takes the tree by mutable reference because the elements are moved out of it; `root` should not
// be read for its recordings afterwards.
std::optional<WireSearch> read_search(Value& root) {
    if (root.kind() != Kind::Object)
        return std::nullopt;
    Value* recordings = nullptr;
    for (auto& [key, value] : root.as_object()) {
        if (key != "recordings")
            continue;
        // The loop runs on after a match so that a second "recordings" is still seen. Repeats are
        // refused at this level even though the recordings themselves are read with LaterWins.
        if (recordings != nullptr || value.kind() != Kind::Array)
            return std::nullopt;
        recordings = &value;
    }
    WireSearch search;
    // Moved only once the walk has ended, so a refused answer leaves its tree unchanged.
    if (recordings != nullptr)
        search.recordings = std::move(recordings->as_array());
    return search;
}

}  // namespace zuno::online::mb_wire
