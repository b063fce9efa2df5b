/*
 * Holds plain value types that are compared member by member and sent through the codecs declared
 * at the end. Counts flow from a run into the status that embeds it, while a review entry owns its
 * track's candidates by value. Optional members keep "no value" apart from zero or empty text.
 */
#pragma once
// What the track matching commands answer: where a run stands and why it ended, the Library
// Health card's counts, and one page of the review list with each track's candidates.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class MatchStop : std::uint8_t { Finished, Cancelled, Disabled, Offline };

struct MatchRunDto {
    std::uint32_t examined = 0;
    std::uint32_t accepted = 0;
    std::uint32_t review = 0;
    std::uint32_t none = 0;
    std::uint32_t failed = 0;
    // MatchStop has no value for "no reason", and its zero is Finished, so the empty optional is
    // what keeps a default run distinct from a finished one.
    std::optional<MatchStop> stopped;
    bool operator==(const MatchRunDto&) const = default;
};

struct MatchStatusDto {
    bool available = false;
    bool running = false;
    MatchRunDto run;
    std::uint32_t pending = 0;
    // Separate from `run.accepted`; nothing in this type keeps the two equal.
    std::uint32_t accepted = 0;
    std::uint32_t automatic = 0;  // "auto" on the wire
    std::uint32_t untried = 0;
    bool operator==(const MatchStatusDto&) const = default;
};

enum class MatchReviewKind : std::uint8_t { Pending, Auto, Confirmed };

struct MatchCandidateDto {
    std::string mbid;
    double confidence = 0;
    bool accepted = false;
    std::string title;
    std::string artist;
    std::optional<std::string> album;
    std::optional<std::uint32_t> year;
    // Text here but a number in MatchReviewDto's `track_no`, so comparing the two needs a
    // conversion.
    std::optional<std::string> track_number;
    std::optional<std::uint32_t> track_count;
    std::optional<std::uint32_t> length_ms;
    bool operator==(const MatchCandidateDto&) const = default;
};

struct MatchReviewDto {
    std::int64_t track_id = 0;
    std::string title;
    std::string artist;
    std::string album;
    std::optional<std::uint32_t> year;
    std::optional<std::uint32_t> track_no;
    std::optional<std::uint32_t> track_total;
    std::uint32_t duration_ms = 0;
    // Equality depends on order: the same candidates in another sequence make the reviews unequal.
    std::vector<MatchCandidateDto> candidates;
    bool operator==(const MatchReviewDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(MatchStop);
ZUNO_WIRE_RECORD_CODEC(MatchRunDto);
ZUNO_WIRE_RECORD_CODEC(MatchStatusDto);
ZUNO_WIRE_CHOICE_CODEC(MatchReviewKind);
ZUNO_WIRE_RECORD_CODEC(MatchCandidateDto);
ZUNO_WIRE_RECORD_CODEC(MatchReviewDto);

}  // namespace zuno::domain::wire
