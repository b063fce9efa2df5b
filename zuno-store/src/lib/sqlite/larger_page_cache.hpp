#pragma once
// A connection's page cache made larger for one long write and set back after it, so that the
// pages the write changes stay in memory until its commit writes them to the log. The cache's
// size changes no answer: a size that cannot be read or set leaves the cache as it is.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"

namespace zuno::store::sqlite {

class LargerPageCache {
  public:
    // Room for `more_pages` pages beside the cache's own size, until the guard ends.
    LargerPageCache(Connection& connection, std::size_t more_pages) : connection_(connection) {
        auto size = one_value<std::int64_t>(connection, "PRAGMA cache_size", "a size");
        auto page = one_value<std::int64_t>(connection, "PRAGMA page_size", "a size");
        if (!size || !page || *page <= 0)
            return;
        // A negative size is in KiB, a positive one in pages.
        const std::int64_t pages = *size < 0 ? -*size * 1024 / *page : *size;
        const auto wanted = pages + static_cast<std::int64_t>(more_pages);
        if (connection.exec("PRAGMA cache_size = " + std::to_string(wanted)))
            restore_ = *size;
    }
    LargerPageCache(const LargerPageCache&) = delete;
    LargerPageCache& operator=(const LargerPageCache&) = delete;
    // The pages beyond the old size are given back once they are no longer changed.
    ~LargerPageCache() {
        if (restore_)
            (void)connection_.exec("PRAGMA cache_size = " + std::to_string(*restore_));
    }

  private:
    Connection& connection_;
    std::optional<std::int64_t> restore_;
};

}  // namespace zuno::store::sqlite
