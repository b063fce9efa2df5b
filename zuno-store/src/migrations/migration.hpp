#pragma once
// The migrations this program carries: version, description, SQL text and its SHA-384.
#include <cstdint>
#include <span>
#include <string_view>

#include "lib/openssl/sha384.hpp"

namespace zuno::store::migrations {

struct Migration {
    std::int64_t version;
    std::string_view description;
    std::string_view sql;
    openssl::Sha384 checksum;
};

// All migrations in ascending version order (built once, then shared read-only).
std::span<const Migration> all_migrations();

// The newest version the program knows.
std::int64_t newest_version();

}  // namespace zuno::store::migrations
