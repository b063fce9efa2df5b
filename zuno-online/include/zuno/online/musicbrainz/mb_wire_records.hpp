#pragma once
// The music database's recording answers as sent: only the keys the program reads, each value
// exactly as it came (texts untrimmed, numbers unchecked). Absent (nullopt) is distinct from an
// empty text and from a count of 0. Checking and cleaning happen in `recording_from_wire`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/wire/value.hpp"

namespace zuno::online {

// One track of a medium ("number" is a text, never a JSON number).
struct WireTrack {
    std::optional<std::string> number;
    bool operator==(const WireTrack&) const = default;
};

// One medium of a release; its tracks come under the singular key "track".
struct WireMedium {
    std::optional<std::uint32_t> track_count;
    std::vector<WireTrack> track;
    bool operator==(const WireMedium&) const = default;
};

struct WireRelease {
    std::optional<std::string> id;
    std::optional<std::string> title;
    std::optional<std::string> status;
    std::optional<std::string> date;
    std::optional<std::uint32_t> track_count;
    std::vector<WireMedium> media;
    bool operator==(const WireRelease&) const = default;
};

struct WireArtist {
    std::optional<std::string> id;
    std::optional<std::string> name;
    bool operator==(const WireArtist&) const = default;
};

// One entry of an artist credit.
struct WireCredit {
    std::optional<std::string> name;
    std::optional<std::string> joinphrase;
    std::optional<WireArtist> artist;
    bool operator==(const WireCredit&) const = default;
};

struct WireRecording {
    std::optional<std::string> id;
    std::optional<std::string> title;
    // Any JSON number, as a double.
    std::optional<double> length;
    std::vector<WireCredit> artist_credit;
    std::vector<WireRelease> releases;
    bool operator==(const WireRecording&) const = default;
};

// A search answer: its recordings stay generic values until each is read on its own, so that
// one bad recording costs only itself.
struct WireSearch {
    std::vector<domain::wire::Value> recordings;
};

}  // namespace zuno::online
