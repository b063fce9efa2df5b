/*
 * Defines the record that answers for one artist, with its wire codecs. `ArtistInfoDto` is the
 * outer record: a state, flags, and a biography and a photo that can each be absent independently
 * of the other. The records compare field by field.
 */
#pragma once
// What the artist page is told about an artist's online information.
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class ArtistInfoState : std::uint8_t { Hidden, Ready, Empty, NoMatch, Off, Pending };

struct ArtistBioDto {
    std::string text;
    std::string lang;
    std::string title;
    bool operator==(const ArtistBioDto&) const = default;
};

struct ArtistPhotoDto {
    std::string hash;
    std::string file;
    // Only the credit may be absent; the other photo fields are plain strings.
    std::optional<std::string> credit;
    std::string license;
    bool operator==(const ArtistPhotoDto&) const = default;
};

struct ArtistInfoDto {
    // The default is `NoMatch`, not the enum's zero value `Hidden`.
    ArtistInfoState state = ArtistInfoState::NoMatch;
    std::optional<ArtistBioDto> bio;
    std::optional<ArtistPhotoDto> photo;
    std::optional<std::string> matched_name;
    bool needs_fetch = false;
    bool online = false;
    bool operator==(const ArtistInfoDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(ArtistInfoState);
ZUNO_WIRE_RECORD_CODEC(ArtistBioDto);
ZUNO_WIRE_RECORD_CODEC(ArtistPhotoDto);
ZUNO_WIRE_RECORD_CODEC(ArtistInfoDto);

}  // namespace zuno::domain::wire
