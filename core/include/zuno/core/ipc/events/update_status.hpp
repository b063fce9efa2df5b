#pragma once
// The updater's whole status as the page sees it: answered by the update commands and carried
// by `update:changed`. Every key is always written; a missing value is null.
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::core::update {

enum class InstallKind : std::uint8_t { Windows, Deb, Nix, Other };

enum class UpdatePhase : std::uint8_t {
    Idle,
    Checking,
    UpToDate,
    Available,
    Downloading,
    Ready,
    Installing,
    Failed,
};

struct AvailableUpdateDto {
    std::string version;
    std::optional<std::string> date;
    std::string notes;
    std::optional<std::uint32_t> size;
    bool operator==(const AvailableUpdateDto&) const = default;
};

struct UpdateStatusDto {
    std::string current_version;
    InstallKind install = InstallKind::Other;
    bool enabled = false;
    bool can_install = false;
    UpdatePhase phase = UpdatePhase::Idle;
    std::optional<AvailableUpdateDto> available;
    std::uint32_t received = 0;
    std::optional<std::string> error;
    std::optional<std::int64_t> checked_at;  // Unix milliseconds
    bool operator==(const UpdateStatusDto&) const = default;
};

}  // namespace zuno::core::update

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(core::update::InstallKind);
ZUNO_WIRE_CHOICE_CODEC(core::update::UpdatePhase);
ZUNO_WIRE_RECORD_CODEC(core::update::AvailableUpdateDto);
ZUNO_WIRE_RECORD_CODEC(core::update::UpdateStatusDto);

}  // namespace zuno::domain::wire
