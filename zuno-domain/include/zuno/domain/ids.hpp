#pragma once
// Identifiers of tracks and of play-queue slots.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

// The id of a track; albums, artists, playlists and other catalogue entities use signed 64-bit
// ids as well.
using TrackId = std::int64_t;

// The identity of one slot of the play queue: a UUID, on the wire its 36-character lowercase
// hyphenated text.
class EntryId {
  public:
    // The nil UUID; real entries use `generate()`.
    EntryId() = default;
    explicit EntryId(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A fresh random version-4 UUID from the operating system's random source.
    static EntryId generate();
    // Any standard UUID text form: hyphenated, 32 plain hex digits, in braces, or with the
    // "urn:uuid:" prefix; hex digits in either case.
    static std::optional<EntryId> parse(std::string_view text);

    // 32 lowercase hex digits in groups of 8-4-4-4-12 joined by hyphens.
    std::string to_string() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    bool operator==(const EntryId&) const = default;
    auto operator<=>(const EntryId&) const = default;

  private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace zuno::domain

// Version-4 ids are random: eight of their bytes and the last are hash enough.
template <>
struct std::hash<zuno::domain::EntryId> {
    std::size_t operator()(const zuno::domain::EntryId& id) const noexcept {
        std::uint64_t folded = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            folded = (folded << 8) | id.bytes()[i];
        }
        return static_cast<std::size_t>(folded ^ id.bytes()[15]);
    }
};

namespace zuno::domain::wire {

ZUNO_WIRE_CODEC(EntryId);

}  // namespace zuno::domain::wire
