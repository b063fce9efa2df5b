#pragma once
// What a verified update manifest offers: the version, its release date and notes, and the
// installer files of the known platforms, each with its size and SHA-256 digest.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "zuno/online/update/semantic_version.hpp"

namespace zuno::online {

struct UpdateFile {
    std::string name;
    std::uint64_t size = 0;
    std::array<std::uint8_t, 32> sha256{};
    friend bool operator==(const UpdateFile&, const UpdateFile&) = default;
};

struct UpdateOffer {
    SemanticVersion version;
    // Absent when the manifest gave none or it was empty after cleaning.
    std::optional<std::string> date;
    std::string notes;
    // Only the known platform keys the manifest listed, ordered by key.
    std::map<std::string, UpdateFile> files;
    friend bool operator==(const UpdateOffer&, const UpdateOffer&) = default;
};

}  // namespace zuno::online
