#pragma once
// The migration files as embedded at build time, in version order.
#include <cstdint>
#include <span>
#include <string_view>

namespace zuno::store::migrations {

struct EmbeddedMigration {
    std::int64_t version;
    std::string_view description;
    std::span<const unsigned char> sql;
};

std::span<const EmbeddedMigration> embedded_migrations();

}  // namespace zuno::store::migrations
