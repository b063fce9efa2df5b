#pragma once
// What the online lyrics commands answer: the outcome of an automatic lookup, and one result of
// a manual search.
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class OnlineLyricsOutcome : std::uint8_t { Saved, NotFound, NotNeeded, Off };

struct OnlineLyricsCandidate {
    std::int64_t id = 0;
    std::string title;
    std::string artist;
    std::string album;
    std::optional<std::uint32_t> duration_secs;
    bool synced = false;
    bool instrumental = false;
    std::string preview;
    bool operator==(const OnlineLyricsCandidate&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(OnlineLyricsOutcome);
ZUNO_WIRE_RECORD_CODEC(OnlineLyricsCandidate);

}  // namespace zuno::domain::wire
