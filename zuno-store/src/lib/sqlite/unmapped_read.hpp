#pragma once
// A connection set for one read that visits every page of a table once, until the guard ends:
// no memory map and a small page cache. Through the map each page such a read touches stays in
// the process's memory until the connection maps the file again (a full read of a large
// library's tracks holds about 150 MB that way), and a large cache only keeps pages the read
// will not visit again. The settings change no answer: a setting that cannot be read or set is
// left as it is, and both are set back at the end.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"

namespace zuno::store::sqlite {

class UnmappedRead {
  public:
    // The cache of the read, in KiB: enough for the index pages the read walks down from.
    static constexpr std::int64_t kCacheKib = 2048;

    explicit UnmappedRead(Connection& connection) : connection_(connection) {
        map_ = set(connection, "mmap_size", 0);
        cache_ = set(connection, "cache_size", -kCacheKib);
    }
    UnmappedRead(const UnmappedRead&) = delete;
    UnmappedRead& operator=(const UnmappedRead&) = delete;
    ~UnmappedRead() {
        if (cache_)
            (void)connection_.exec("PRAGMA cache_size = " + std::to_string(*cache_));
        if (map_)
            (void)connection_.exec("PRAGMA mmap_size = " + std::to_string(*map_));
    }

  private:
    // The setting's old value when it was changed to `value`.
    static std::optional<std::int64_t> set(Connection& connection, std::string_view name,
                                           std::int64_t value) {
        const std::string pragma = "PRAGMA " + std::string(name);
        auto old = one_value<std::int64_t>(connection, pragma, "a setting");
        if (!old || *old == value)
            return std::nullopt;
        if (!connection.exec(pragma + " = " + std::to_string(value)))
            return std::nullopt;
        return *old;
    }

    Connection& connection_;
    std::optional<std::int64_t> map_;
    std::optional<std::int64_t> cache_;
};

}  // namespace zuno::store::sqlite
