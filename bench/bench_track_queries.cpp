// Track list queries over a 100,000-track library: a page of ids and rows in each sort, a deep
// list of ids, searches (3+ characters, one letter, a misspelling through the trigram fallback),
// a radio pick and each smart-shuffle mode. Each benchmark reports p50 and p95 in milliseconds
// and the one-minute load average. Each runs twice, as the store answers it ("ours") and as the
// plain statement answers it on the same library written with the schema before the list-index
// migration and read without the store's connection settings ("plain"). The pages and the deep
// list also run a third time through the store's catalogue index, current on the same file
// ("index"): the ids are a slice of its order, the rows of a page are read by id.
#include <benchmark/benchmark.h>

#include "library_copy.hpp"
#include "percentiles.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "search/trigram_ranking.hpp"
#include "tracks/track_row_decode.hpp"
#include "zuno/store/catalog_index.hpp"
#include "zuno/store/radio.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/store/track_rows.hpp"
#include "zuno/testing/literal_track_queries.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

using zuno::domain::SortDirDto;
using zuno::domain::TrackPageArgs;
using zuno::domain::TrackSortDto;
namespace store = zuno::store;

constexpr std::int64_t kPlainSchema = 19;

struct Library {
    store::Store store;
    store::sqlite::Connection plain;
    zuno::testing::Vocabulary vocabulary;
};

Library& library() {
    static Library lib = [] {
        const auto path = zuno::testing::track_library_path();
        const auto plain_path = zuno::testing::track_library_path(kPlainSchema);
        auto opened = store::open_store(path);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        auto plain =
            store::sqlite::Connection::open(plain_path.string(), store::sqlite::OpenMode::ReadOnly);
        if (!plain)
            throw std::runtime_error(plain.error().text());
        std::mt19937_64 random(20261215);
        return Library{std::move(opened->store), std::move(*plain),
                       zuno::testing::make_vocabulary(zuno::testing::LibraryShape{}.words, random)};
    }();
    return lib;
}

// The same file opened again with its catalogue index started and read.
store::Store& indexed_store() {
    static store::Store indexed =
        zuno::bench::open_indexed_bench_store(zuno::testing::track_library_path());
    return indexed;
}

// 0: the store's own queries; 1: the plain statements on the older schema; 2: the store through
// its catalogue index.
bool plain_side(const benchmark::State& state, int arg) {
    return state.range(arg) == 1;
}
bool index_side(const benchmark::State& state, int arg) {
    return state.range(arg) == 2;
}

using Percentiles = zuno::bench::LoadPercentiles;

TrackPageArgs request(TrackSortDto sort, std::int64_t offset, std::int64_t limit,
                      std::optional<std::string> text = std::nullopt) {
    TrackPageArgs args;
    args.sort = sort;
    args.dir = SortDirDto::Asc;
    args.offset = offset;
    args.limit = limit;
    args.filter.text = std::move(text);
    return args;
}

std::vector<std::int64_t> ids_or_fail(benchmark::State& state, const TrackPageArgs& args,
                                      bool plain = false, bool through_index = false) {
    if (through_index) {
        auto ids = store::query_track_ids(indexed_store(), args);
        if (!ids) {
            state.SkipWithError(ids.error().debug().c_str());
            return {};
        }
        return std::move(*ids);
    }
    if (plain) {
        auto ids = store::literal::track_ids(library().plain, args);
        if (!ids) {
            state.SkipWithError(ids.error().text().c_str());
            return {};
        }
        return std::move(*ids);
    }
    auto ids = store::query_track_ids(*library().store.reader, args);
    if (!ids) {
        state.SkipWithError(ids.error().debug().c_str());
        return {};
    }
    return std::move(*ids);
}

std::size_t read_rows(const std::vector<std::int64_t>& ids, benchmark::State& state) {
    auto rows = store::track_rows_by_ids(library().store, ids);
    if (!rows) {
        state.SkipWithError(rows.error().debug().c_str());
        return 0;
    }
    return rows->size();
}

// The store's answer must be the plain statement's, row for row: checked once per plain run on
// the full library, outside the timing, so that the whole comparison runs with the benchmarks.
void check_same_ids(benchmark::State& state, const TrackPageArgs& args,
                    bool through_index = false) {
    const auto ours = ids_or_fail(state, args, false, through_index);
    const auto plain = ids_or_fail(state, args, true);
    if (ours != plain)
        state.SkipWithError("the store's ids differ from the plain statement's");
}

// A page of 500 at a random offset (range 1 = 1) or the first page (range 1 = 0), in each sort.
void BM_PageIds(benchmark::State& state) {
    const auto sort = static_cast<TrackSortDto>(state.range(0));
    const bool anywhere = state.range(1) != 0;
    const bool plain = plain_side(state, 2);
    const bool through_index = index_side(state, 2);
    library();
    if (plain || through_index)
        for (const std::int64_t offset : {0, 50'000, 99'700})
            check_same_ids(state, request(sort, offset, 500), through_index);
    std::mt19937_64 random(1);
    Percentiles p;
    for (auto _ : state) {
        const auto offset = anywhere ? static_cast<std::int64_t>(random() % 99'500) : 0;
        p.time([&] {
            const auto ids = ids_or_fail(state, request(sort, offset, 500), plain, through_index);
            benchmark::DoNotOptimize(read_rows(ids, state));
        });
    }
    p.report(state);
}
BENCHMARK(BM_PageIds)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {0, 1}, {0, 1, 2}})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void BM_DeepIds(benchmark::State& state) {
    const bool plain = plain_side(state, 0);
    const bool through_index = index_side(state, 0);
    library();
    if (plain || through_index)
        check_same_ids(state, request(TrackSortDto::Artist, 85'000, 10'000), through_index);
    Percentiles p;
    for (auto _ : state)
        p.time([&] {
            benchmark::DoNotOptimize(ids_or_fail(
                state, request(TrackSortDto::Artist, 85'000, 10'000), plain, through_index));
        });
    p.report(state);
}
BENCHMARK(BM_DeepIds)->Arg(0)->Arg(1)->Arg(2)->Iterations(30)->Unit(benchmark::kMillisecond);

// Prefixes of 3 to 6 characters of words across the vocabulary's ranks.
std::vector<std::string> search_texts() {
    const auto& words = library().vocabulary.words;
    std::vector<std::string> out;
    for (std::size_t rank : {0, 3, 10, 40, 100, 300, 1000, 3000, 10000, 25000}) {
        const auto& w = words[rank];
        for (std::size_t n = 3; n <= std::min<std::size_t>(6, w.size()); n += 3)
            out.push_back(w.substr(0, n));
    }
    return out;
}

void BM_Search(benchmark::State& state) {
    const auto sort = static_cast<TrackSortDto>(state.range(0));
    const bool plain = plain_side(state, 1);
    const auto texts = search_texts();
    if (plain)
        for (const auto& text : texts)
            check_same_ids(state, request(sort, 0, 500, text));
    std::size_t i = 0;
    Percentiles p;
    for (auto _ : state) {
        const auto& text = texts[i++ % texts.size()];
        p.time([&] {
            benchmark::DoNotOptimize(ids_or_fail(state, request(sort, 0, 500, text), plain));
        });
    }
    p.report(state);
}
BENCHMARK(BM_Search)
    ->ArgsProduct({{static_cast<int>(TrackSortDto::Relevance),
                    static_cast<int>(TrackSortDto::Title), static_cast<int>(TrackSortDto::Artist)},
                   {0, 1}})
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// One letter matches a large share of the library: ranking every match (relevance) against an
// index walk that tests each row against the match (title).
void BM_OneLetter(benchmark::State& state) {
    const auto sort = static_cast<TrackSortDto>(state.range(0));
    const bool plain = plain_side(state, 1);
    library();
    const std::vector<std::string> letters = {"a", "s", "m", "t", "b"};
    if (plain)
        for (const auto& text : letters)
            check_same_ids(state, request(sort, 0, 500, text));
    std::size_t i = 0;
    Percentiles p;
    for (auto _ : state) {
        const auto& text = letters[i++ % letters.size()];
        p.time([&] {
            benchmark::DoNotOptimize(ids_or_fail(state, request(sort, 0, 500, text), plain));
        });
    }
    p.report(state);
}
BENCHMARK(BM_OneLetter)
    ->ArgsProduct({{static_cast<int>(TrackSortDto::Relevance),
                    static_cast<int>(TrackSortDto::Title)},
                   {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Words of six or more characters with two inner letters swapped: the full-text index finds
// (almost) nothing, the trigram fallback finds the word.
std::vector<std::string> misspellings() {
    const auto& words = library().vocabulary.words;
    std::vector<std::string> out;
    for (std::size_t rank = 5; out.size() < 20 && rank < words.size(); rank += 97) {
        std::string w = words[rank];
        if (w.size() < 6 ||
            !std::all_of(w.begin(), w.end(), [](unsigned char c) { return c < 0x80; }))
            continue;
        std::swap(w[2], w[3]);
        if (w != words[rank])
            out.push_back(w);
    }
    return out;
}

// Plain FTS5 ranking every match of one letter, the yardstick of the one-letter search.
void BM_OneLetterPlainFts(benchmark::State& state) {
    library();
    const std::vector<std::string> letters = {"a", "s", "m", "t", "b"};
    std::size_t i = 0;
    Percentiles p;
    for (auto _ : state) {
        const std::string expression = "\"" + letters[i++ % letters.size()] + "\"*";
        p.time([&] {
            auto lease = library().store.reader->acquire();
            if (!lease) {
                state.SkipWithError(lease.error().message.c_str());
                return;
            }
            auto ids = store::sqlite::collect_rows(
                **lease,
                "SELECT rowid FROM tracks_fts WHERE tracks_fts MATCH ?1 ORDER BY " +
                    std::string(store::kTrackFtsRank) + " LIMIT 500",
                store::sqlite::column<std::int64_t>(0), expression);
            if (!ids)
                state.SkipWithError(ids.error().text().c_str());
            benchmark::DoNotOptimize(ids);
        });
    }
    p.report(state);
}
BENCHMARK(BM_OneLetterPlainFts)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_Misspelling(benchmark::State& state) {
    const bool plain = plain_side(state, 0);
    const auto texts = misspellings();
    if (plain)
        for (const auto& text : texts)
            check_same_ids(state, request(TrackSortDto::Relevance, 0, 500, text));
    std::size_t i = 0;
    std::size_t fallbacks = 0;
    Percentiles p;
    for (auto _ : state) {
        const auto& text = texts[i++ % texts.size()];
        p.time([&] {
            benchmark::DoNotOptimize(
                ids_or_fail(state, request(TrackSortDto::Relevance, 0, 500, text), plain));
        });
        state.PauseTiming();
        auto plan = store::search_tracks(*library().store.reader,
                                         request(TrackSortDto::Relevance, 0, 500, text));
        fallbacks += plan && plan->kind == store::SearchPlanKind::Ids ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["fallback_share"] =
        static_cast<double>(fallbacks) / static_cast<double>(state.iterations());
    p.report(state);
}
BENCHMARK(BM_Misspelling)->Arg(0)->Arg(1)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_RadioPick(benchmark::State& state) {
    const bool plain = plain_side(state, 0);
    library();
    if (plain) {
        std::mt19937_64 seeds(3);
        for (std::uint64_t round = 0; round < 5; ++round) {
            const auto seed = static_cast<std::int64_t>(seeds() % 100'000) + 1;
            auto ours_random = store::RandomSource::from_seed(round);
            auto plain_random = store::RandomSource::from_seed(round);
            const store::RadioRequest request{{seed}, {seed}, 20, false};
            auto ours = store::choose_radio_tracks(library().store, request, ours_random);
            auto plain_pick = store::literal::radio_pick(library().plain, request, plain_random);
            if (!ours || !plain_pick || *ours != *plain_pick)
                state.SkipWithError("the store's radio pick differs from the plain statements'");
        }
    }
    std::mt19937_64 random(3);
    Percentiles p;
    for (auto _ : state) {
        const auto seed = static_cast<std::int64_t>(random() % 100'000) + 1;
        const store::RadioRequest request{{seed}, {seed}, 20, false};
        p.time([&] {
            auto generator = store::RandomSource::from_os();
            if (plain) {
                auto picked = store::literal::radio_pick(library().plain, request, generator);
                if (!picked)
                    state.SkipWithError(picked.error().text().c_str());
                benchmark::DoNotOptimize(picked);
                return;
            }
            auto picked = store::choose_radio_tracks(library().store, request, generator);
            if (!picked)
                state.SkipWithError(picked.error().message().c_str());
            benchmark::DoNotOptimize(picked);
        });
    }
    p.report(state);
}
BENCHMARK(BM_RadioPick)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

// This thread's page faults and system CPU so far: a list of a whole library's records is tens
// of megabytes of fresh memory, and its first touch can cost more than filling it.
struct ThreadFaults {
    double minor_faults = 0;
    double system_ms = 0;
};
ThreadFaults thread_faults() {
    struct rusage usage {};
    if (getrusage(RUSAGE_THREAD, &usage) != 0)
        return {};
    return {static_cast<double>(usage.ru_minflt),
            static_cast<double>(usage.ru_stime.tv_sec) * 1e3 +
                static_cast<double>(usage.ru_stime.tv_usec) / 1e3};
}

std::int64_t unix_now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The plain statement's shuffle, made into track records as the store makes them.
std::optional<std::vector<zuno::domain::Track>> plain_shuffle(benchmark::State& state,
                                                              zuno::domain::ShuffleMode mode,
                                                              std::int64_t now_ms,
                                                              store::RandomSource& generator) {
    std::optional<store::tracks::TrackRecordDecoder> decoder;
    auto rows = store::literal::shuffle_rows(
        library().plain, store::kTrackRecordColumns, mode, now_ms, generator,
        [&](const store::sqlite::Statement& s)
            -> std::expected<store::TrackRecordRow, store::sqlite::Error> {
            if (!decoder) {
                auto made = store::tracks::track_record_decoder(s);
                if (!made)
                    return std::unexpected(made.error());
                decoder.emplace(std::move(*made));
            }
            return decoder->decode(s);
        });
    if (!rows) {
        state.SkipWithError(rows.error().text().c_str());
        return std::nullopt;
    }
    std::vector<zuno::domain::Track> tracks;
    for (auto& row : *rows)
        tracks.push_back(store::track_from_row(std::move(row)));
    return tracks;
}

// Every track a mode draws from, as full track records, in weighted order. Beside the times,
// the page faults and system CPU per call. The plain run first checks, outside the timing, that
// the store gives the plain statement's tracks in its order for three seeds of the generator.
void BM_SmartShuffle(benchmark::State& state) {
    const auto mode = static_cast<zuno::domain::ShuffleMode>(state.range(0));
    const bool plain = plain_side(state, 1);
    library();
    if (plain)
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            const auto now = unix_now_ms();
            auto plain_random = store::RandomSource::from_seed(seed);
            auto our_random = store::RandomSource::from_seed(seed);
            const auto expected = plain_shuffle(state, mode, now, plain_random);
            const auto ours = store::smart_shuffle_tracks(library().store, mode, now, our_random);
            if (!expected || !ours || *ours != *expected)
                state.SkipWithError("the store's shuffle differs from the plain statement's");
        }
    Percentiles p;
    std::size_t drawn = 0;
    const auto faults_before = thread_faults();
    for (auto _ : state) {
        p.time([&] {
            if (plain) {
                auto generator = store::RandomSource::from_os();
                const auto tracks = plain_shuffle(state, mode, unix_now_ms(), generator);
                drawn = tracks ? tracks->size() : 0;
                return;
            }
            auto tracks = store::smart_shuffle_tracks(library().store, mode);
            if (!tracks)
                state.SkipWithError(tracks.error().message().c_str());
            drawn = tracks ? tracks->size() : 0;
        });
    }
    const auto faults_after = thread_faults();
    const auto calls = static_cast<double>(state.iterations());
    state.counters["tracks"] = static_cast<double>(drawn);
    state.counters["faults_per_call"] =
        (faults_after.minor_faults - faults_before.minor_faults) / calls;
    state.counters["sys_ms_per_call"] = (faults_after.system_ms - faults_before.system_ms) / calls;
    p.report(state);
}
BENCHMARK(BM_SmartShuffle)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 3, 1), {0, 1}})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// The plans of the two searches that rank every match: a one-letter prefix by relevance and the
// trigram fallback of a misspelling (its plain statement and the store's bounded ranking), as
// the store's own connection plans them.
void BM_SearchPlans(benchmark::State& state) {
    library();
    for (auto _ : state) {
        auto lease = library().store.reader->acquire();
        if (!lease) {
            state.SkipWithError(lease.error().message.c_str());
            return;
        }
        auto plan = store::search_tracks(*library().store.reader,
                                         request(TrackSortDto::Relevance, 0, 500, "a"));
        if (!plan) {
            state.SkipWithError(plan.error().debug().c_str());
            return;
        }
        const std::pair<std::string, std::string> statements[] = {
            {"one letter, relevance",
             store::track_ids_statement(request(TrackSortDto::Relevance, 0, 500, "a"), *plan)
                 .sql()},
            {"trigram fallback",
             "SELECT rowid, text FROM tracks_trigram WHERE tracks_trigram MATCH ?1 ORDER BY rank "
             "LIMIT ?2"},
            {"trigram fallback, as the store ranks it",
             std::string(store::search::kRankedTrigramIds)},
        };
        for (const auto& [name, sql] : statements) {
            std::fprintf(stderr, "-- %s\n", name.c_str());
            auto rows = store::sqlite::collect_rows(
                **lease, "EXPLAIN QUERY PLAN " + sql,
                store::sqlite::columns<std::int64_t, std::int64_t, std::int64_t, std::string>());
            if (!rows) {
                state.SkipWithError(rows.error().text().c_str());
                return;
            }
            for (const auto& [id, parent, unused, detail] : *rows)
                std::fprintf(stderr, "%lld %lld %s\n", static_cast<long long>(id),
                             static_cast<long long>(parent), detail.c_str());
        }
    }
}
BENCHMARK(BM_SearchPlans)->Iterations(1);

}  // namespace
