#pragma once
// A usable recording of the music database, checked and cleaned from its wire form: what the
// candidate scoring and the track match work on. Plain values, each owning its lists.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuno::online {

// One usable credit entry.
struct MbCredit {
    std::string name = {};                                // 1 to 200 characters
    std::optional<std::string> artist_id = std::nullopt;  // canonical form
    bool operator==(const MbCredit&) const = default;
};

// One release that holds the recording.
struct MbRelease {
    std::string id = {};                               // canonical form
    std::string title = {};                            // 0 to 200 characters
    std::optional<std::string> status = std::nullopt;  // 1 to 32 characters
    std::optional<std::string> track_number =
        std::nullopt;  // 1 to 16 characters, on the first medium
    std::optional<std::uint32_t> medium_track_count = std::nullopt;
    std::optional<std::uint32_t> track_count = std::nullopt;  // the whole release's
    std::optional<std::uint16_t> year = std::nullopt;         // 1000 to 2999
    bool operator==(const MbRelease&) const = default;
};

struct MbRecording {
    std::string id = {};                   // canonical form
    std::string title = {};                // 1 to 200 characters
    std::vector<MbCredit> credits = {};    // 1 to 8 entries
    std::string artist = {};               // the joined credit, 1 to 400 characters
    std::vector<MbRelease> releases = {};  // 0 to 40 entries
    std::optional<std::uint32_t> length_ms = std::nullopt;
    bool operator==(const MbRecording&) const = default;
};

}  // namespace zuno::online
