/*
 * Turns the embedded scripts into one list of migrations, hashing each script's bytes once, and
 * reads the newest version off the last entry.
 */
#include "migrations/migration.hpp"

#include <vector>

#include "migrations/embedded.hpp"

namespace zuno::store::migrations {

std::span<const Migration> all_migrations() {
    static const std::vector<Migration> list = [] {
        std::vector<Migration> built;
        for (const auto& embedded : embedded_migrations()) {
            // The SQL text is a view into the embedded bytes, which must outlive the list.
            built.push_back(Migration{
                embedded.version,
                embedded.description,
                std::string_view(reinterpret_cast<const char*>(embedded.sql.data()),
                                 embedded.sql.size()),
                openssl::sha384(embedded.sql),
            });
        }
        return built;
    }();
    return list;
}

std::int64_t newest_version() {
    auto list = all_migrations();
    // Relies on ascending order; an empty list gives 0.
    return list.empty() ? 0 : list.back().version;
}

}  // namespace zuno::store::migrations
