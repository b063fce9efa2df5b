#pragma once
// Files of known content for the relink tests: each seed gives its own bytes at a given length,
// so two files share a key exactly when they share seed and length.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "zuno/fs/file_key.hpp"

namespace zuno::core::health::testing {

namespace stdfs = std::filesystem;

inline std::string seeded_bytes(char seed, std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>(seed + static_cast<char>(i * 7));
    }
    return bytes;
}

// Writes the file with its parents.
inline stdfs::path write_seeded(const stdfs::path& path, char seed, std::size_t length) {
    stdfs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = seeded_bytes(seed, length);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

inline std::string key_of(const stdfs::path& path) {
    auto key = fs::compute_file_key(path);
    if (!key) {
        throw std::runtime_error(key.error().debug());
    }
    return *key;
}

}  // namespace zuno::core::health::testing
