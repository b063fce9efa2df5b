#pragma once
// What `enrich_status` answers: why the background worker is or is not working, what it looks
// up now, and how far each of its four features has got.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class EnrichPhase : std::uint8_t { Off, Paused, WaitingForPlayback, Working, Backoff, Done };

// The features in the order they take turns; the value is the worker's index.
enum class EnrichFeature : std::uint8_t { Matching = 0, ArtistInfo = 1, Covers = 2, Lyrics = 3 };
inline constexpr std::array<EnrichFeature, 4> kEnrichFeatures{
    EnrichFeature::Matching, EnrichFeature::ArtistInfo, EnrichFeature::Covers,
    EnrichFeature::Lyrics};

struct EnrichFeatureDto {
    EnrichFeature feature = EnrichFeature::Matching;
    bool allowed = false;
    std::uint32_t left = 0;
    std::uint32_t tried = 0;
    std::uint32_t found = 0;
    std::uint32_t nothing = 0;
    std::uint32_t failed = 0;
    bool operator==(const EnrichFeatureDto&) const = default;
};

struct EnrichStatusDto {
    EnrichPhase phase = EnrichPhase::Off;
    bool enabled = false;
    bool idle_only = false;
    std::optional<EnrichFeature> current;
    std::vector<EnrichFeatureDto> features;  // always four, in turn order
    bool operator==(const EnrichStatusDto&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(EnrichPhase);
ZUNO_WIRE_CHOICE_CODEC(EnrichFeature);
ZUNO_WIRE_RECORD_CODEC(EnrichFeatureDto);
ZUNO_WIRE_RECORD_CODEC(EnrichStatusDto);

}  // namespace zuno::domain::wire
