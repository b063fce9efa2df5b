// Adds plays to the listening history of an existing library.db while the program is not
// running: `count` plays of its tracks over the three years before now, written by the
// track-library builder's play writer, the play statistics kept by the schema's own triggers.
// For benchmarks of the History screen over a scanned library. Usage:
// zuno-history-seed <library.db> <count>; prints how many plays the history then holds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>

#include "lib/sqlite/rows.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace sqlite = zuno::store::sqlite;

std::int64_t seed_history(const std::string& path, int count) {
    auto db = sqlite::Connection::open(path, sqlite::OpenMode::ReadWrite);
    if (!db)
        throw std::runtime_error(db.error().text());
    auto ids = sqlite::collect_rows(*db, "SELECT id FROM tracks ORDER BY id",
                                    sqlite::column<std::int64_t>(0));
    if (!ids)
        throw std::runtime_error(ids.error().text());
    if (ids->empty())
        throw std::runtime_error("the library has no tracks");
    std::mt19937_64 random(20261219);
    std::shuffle(ids->begin(), ids->end(), random);
    const zuno::testing::Zipf track_zipf(static_cast<int>(ids->size()));
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    auto transaction = sqlite::Transaction::begin(*db);
    if (!transaction)
        throw std::runtime_error(transaction.error().text());
    zuno::testing::write_play_events(*db, *ids, track_zipf, count, now, random);
    zuno::testing::check(transaction->commit(), "commit");
    auto total =
        sqlite::one_value<std::int64_t>(*db, "SELECT COUNT(*) FROM play_events", "no count");
    if (!total)
        throw std::runtime_error(total.error().text());
    return *total;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zuno-history-seed <library.db> <count>\n");
        return 2;
    }
    const int count = std::atoi(argv[2]);
    if (count <= 0) {
        std::fprintf(stderr, "the count must be a positive number\n");
        return 2;
    }
    try {
        std::printf("%lld\n", static_cast<long long>(seed_history(argv[1], count)));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot add the plays: %s\n", error.what());
        return 1;
    }
}
