#pragma once
// The shapes of a recording answer's positions, as far as the record readers go: which members
// of each record are listed, and what each list holds. Both tree readers build from these.
#include <cstdint>
#include <span>
#include <string_view>

namespace zuno::online::mb_wire {

// What a position of the answer holds, as far as the readers go.
enum class Shape : std::uint8_t {
    Search,     // the search answer's top level
    Recording,  // also the lookup answer's top level
    Credit,
    Artist,
    Release,
    Medium,
    Track,
    Scalar,   // a text or a number
    Ignored,  // read by nobody: checked by the pass, never built
    Recordings,
    Credits,
    Releases,
    Media,
    Tracks,  // lists of the records above
};

struct ListedKey {
    std::string_view key;
    Shape shape;
};

// The listed keys of a record and the shape of each value.
inline std::span<const ListedKey> listed_keys(Shape record) {
    static constexpr ListedKey kSearch[] = {{"recordings", Shape::Recordings}};
    static constexpr ListedKey kRecording[] = {{"id", Shape::Scalar},
                                               {"title", Shape::Scalar},
                                               {"length", Shape::Scalar},
                                               {"artist-credit", Shape::Credits},
                                               {"releases", Shape::Releases}};
    static constexpr ListedKey kCredit[] = {
        {"name", Shape::Scalar}, {"joinphrase", Shape::Scalar}, {"artist", Shape::Artist}};
    static constexpr ListedKey kArtist[] = {{"id", Shape::Scalar}, {"name", Shape::Scalar}};
    static constexpr ListedKey kRelease[] = {
        {"id", Shape::Scalar},   {"title", Shape::Scalar},       {"status", Shape::Scalar},
        {"date", Shape::Scalar}, {"track-count", Shape::Scalar}, {"media", Shape::Media}};
    static constexpr ListedKey kMedium[] = {{"track-count", Shape::Scalar},
                                            {"track", Shape::Tracks}};
    static constexpr ListedKey kTrack[] = {{"number", Shape::Scalar}};
    switch (record) {
        case Shape::Search:
            return kSearch;
        case Shape::Recording:
            return kRecording;
        case Shape::Credit:
            return kCredit;
        case Shape::Artist:
            return kArtist;
        case Shape::Release:
            return kRelease;
        case Shape::Medium:
            return kMedium;
        case Shape::Track:
            return kTrack;
        default:
            return {};
    }
}

inline Shape element_shape(Shape list) {
    switch (list) {
        case Shape::Recordings:
            return Shape::Recording;
        case Shape::Credits:
            return Shape::Credit;
        case Shape::Releases:
            return Shape::Release;
        case Shape::Media:
            return Shape::Medium;
        case Shape::Tracks:
            return Shape::Track;
        default:
            return Shape::Ignored;
    }
}

inline bool is_record(Shape shape) {
    return shape >= Shape::Search && shape <= Shape::Track;
}
inline bool is_list(Shape shape) {
    return shape >= Shape::Recordings;
}

}  // namespace zuno::online::mb_wire
