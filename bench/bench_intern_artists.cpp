// Interning 20,000 distinct artist names, half of them with letters outside ASCII, in one write
// transaction: with the transaction's name cache, and with a full read of the stored non-ASCII
// names for every lookup.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "catalog/names.hpp"
#include "lib/sqlite/transaction.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/temp_folder.hpp"

namespace {

using namespace zuno::store;

// The zero-padded index makes the names distinct: 0 gives "Artist 00000" and 1 gives "Ärtist 00001
// Ñ". Even and odd indexes alternate, so the 10,000 ASCII and 10,000 non-ASCII names arrive
// interleaved, and the set of stored non-ASCII names grows steadily over the run.
std::vector<std::string> artist_names() {
    std::vector<std::string> names;
    for (int i = 0; i < 20'000; ++i) {
        names.push_back(i % 2 == 0 ? fmt::format("Artist {:05}", i)
                                   : fmt::format("Ärtist {:05} Ñ", i));
    }
    return names;
}

// A new library for one iteration, so interning starts without the names an earlier iteration
// committed. The folder is declared before the connection because it has to outlive it.
struct FreshLibrary {
    zuno::testing::TempFolder folder{"zuno-bench"};
    std::optional<sqlite::Connection> connection;

    FreshLibrary() {
        auto opened = open_store(folder / "library.db");
        if (!opened)
            std::abort();
        // The store is opened only to create the library file. Its pools are closed before the
        // benchmark opens the one connection it writes through.
        close_store_pools(opened->store);
        auto open =
            sqlite::Connection::open((folder / "library.db").string(), sqlite::OpenMode::ReadWrite);
        if (!open)
            std::abort();
        connection.emplace(std::move(*open));
    }
    ~FreshLibrary() {
        connection.reset();  // before the folder goes
    }
};

void intern_all(benchmark::State& state, bool cached) {
    const auto names = artist_names();
    for (auto _ : state) {
        state.PauseTiming();
        FreshLibrary library;
        state.ResumeTiming();
        auto transaction =
            sqlite::Transaction::begin(*library.connection, sqlite::Transaction::Kind::Immediate);
        // Made anew for each transaction, so an iteration never sees ids from another library. The
        // uncached run passes a null pointer in its place.
        catalog::NameCache cache;
        for (const auto& name : names) {
            auto id = catalog::intern_artist(*library.connection, name, cached ? &cache : nullptr);
            benchmark::DoNotOptimize(id);
        }
        // The commit is inside the timed part, so the figure covers the whole write.
        if (!transaction || !transaction->commit())
            std::abort();
    }
    state.counters["names"] = static_cast<double>(names.size());
}

void BM_InternArtistsWithTransactionCache(benchmark::State& state) {
    intern_all(state, true);
}
void BM_InternArtistsScanningEveryNonAsciiName(benchmark::State& state) {
    intern_all(state, false);
}

BENCHMARK(BM_InternArtistsWithTransactionCache)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InternArtistsScanningEveryNonAsciiName)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
