#pragma once
// What the "Find cover" dialog is told: where it starts from, and the archive's pictures for
// the album's release as small previews.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

struct CoverOptionsDto {
    std::optional<std::string> current;
    std::optional<std::string> chosen;
    bool has_release = false;
    bool online = false;
    bool operator==(const CoverOptionsDto&) const = default;
};

enum class CoverLookup : std::uint8_t { Found, NoRelease, NoPictures };

struct CoverCandidateDto {
    std::string image_id;
    std::string preview;
    bool front = false;
    bool back = false;
    std::vector<std::string> types;
    bool operator==(const CoverCandidateDto&) const = default;
};

struct CoverFindDto {
    CoverLookup lookup = CoverLookup::NoPictures;
    std::vector<CoverCandidateDto> candidates;
    bool operator==(const CoverFindDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_RECORD_CODEC(CoverOptionsDto);
ZUNO_WIRE_CHOICE_CODEC(CoverLookup);
ZUNO_WIRE_RECORD_CODEC(CoverCandidateDto);
ZUNO_WIRE_RECORD_CODEC(CoverFindDto);

}  // namespace zuno::domain::wire
