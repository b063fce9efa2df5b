// Track list queries over a 100,000-track library: a page of ids and rows in each sort, a deep
// list of ids, searches (3+ characters, one letter, a misspelling through the trigram fallback),
// a radio pick and each smart-shuffle mode. Each benchmark reports p50 and p95 in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "track_library_builder.hpp"
#include "zuno/store/radio.hpp"
#include "zuno/store/smart_shuffle.hpp"
#include "zuno/store/track_query.hpp"
#include "zuno/store/track_rows.hpp"

namespace {

using zuno::domain::SortDirDto;
using zuno::domain::TrackPageArgs;
using zuno::domain::TrackSortDto;
namespace store = zuno::store;

struct Library {
    store::Store store;
    zuno::bench::Vocabulary vocabulary;
};

Library& library() {
    static Library lib = [] {
        const auto path = zuno::bench::track_library_path();
        auto opened = store::open_store(path);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        std::mt19937_64 random(20261215);
        return Library{std::move(opened->store),
                       zuno::bench::make_vocabulary(zuno::bench::LibraryShape{}.words, random)};
    }();
    return lib;
}

// Per-iteration times, reported as p50 and p95.
class Percentiles {
  public:
    template <class F>
    void time(F&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        ms_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    void report(benchmark::State& state) {
        if (ms_.empty())
            return;
        std::sort(ms_.begin(), ms_.end());
        auto at = [&](double q) {
            return ms_[std::min(ms_.size() - 1, static_cast<std::size_t>(q * ms_.size()))];
        };
        state.counters["p50_ms"] = at(0.50);
        state.counters["p95_ms"] = at(0.95);
    }

  private:
    std::vector<double> ms_;
};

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

std::vector<std::int64_t> ids_or_fail(benchmark::State& state, const TrackPageArgs& args) {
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

// A page of 500 at a random offset (range 1 = 1) or the first page (range 1 = 0), in each sort.
void BM_PageIds(benchmark::State& state) {
    const auto sort = static_cast<TrackSortDto>(state.range(0));
    const bool anywhere = state.range(1) != 0;
    library();
    std::mt19937_64 random(1);
    Percentiles p;
    for (auto _ : state) {
        const auto offset = anywhere ? static_cast<std::int64_t>(random() % 99'500) : 0;
        p.time([&] {
            const auto ids = ids_or_fail(state, request(sort, offset, 500));
            benchmark::DoNotOptimize(read_rows(ids, state));
        });
    }
    p.report(state);
}
BENCHMARK(BM_PageIds)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 7, 1), {0, 1}})
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void BM_DeepIds(benchmark::State& state) {
    Percentiles p;
    for (auto _ : state)
        p.time([&] {
            benchmark::DoNotOptimize(
                ids_or_fail(state, request(TrackSortDto::Artist, 85'000, 10'000)));
        });
    p.report(state);
}
BENCHMARK(BM_DeepIds)->Iterations(30)->Unit(benchmark::kMillisecond);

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
    const auto texts = search_texts();
    std::size_t i = 0;
    Percentiles p;
    for (auto _ : state) {
        const auto& text = texts[i++ % texts.size()];
        p.time([&] { benchmark::DoNotOptimize(ids_or_fail(state, request(sort, 0, 500, text))); });
    }
    p.report(state);
}
BENCHMARK(BM_Search)
    ->Arg(static_cast<int>(TrackSortDto::Relevance))
    ->Arg(static_cast<int>(TrackSortDto::Title))
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// One letter matches a large share of the library: ranking every match (relevance) against an
// index walk that tests each row against the match (title).
void BM_OneLetter(benchmark::State& state) {
    const auto sort = static_cast<TrackSortDto>(state.range(0));
    const std::vector<std::string> letters = {"a", "s", "m", "t", "b"};
    std::size_t i = 0;
    Percentiles p;
    for (auto _ : state) {
        const auto& text = letters[i++ % letters.size()];
        p.time([&] { benchmark::DoNotOptimize(ids_or_fail(state, request(sort, 0, 500, text))); });
    }
    p.report(state);
}
BENCHMARK(BM_OneLetter)
    ->Arg(static_cast<int>(TrackSortDto::Relevance))
    ->Arg(static_cast<int>(TrackSortDto::Title))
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

void BM_Misspelling(benchmark::State& state) {
    const auto texts = misspellings();
    std::size_t i = 0;
    std::size_t fallbacks = 0;
    Percentiles p;
    for (auto _ : state) {
        const auto& text = texts[i++ % texts.size()];
        p.time([&] {
            benchmark::DoNotOptimize(
                ids_or_fail(state, request(TrackSortDto::Relevance, 0, 500, text)));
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
BENCHMARK(BM_Misspelling)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_RadioPick(benchmark::State& state) {
    std::mt19937_64 random(3);
    Percentiles p;
    for (auto _ : state) {
        const auto seed = static_cast<std::int64_t>(random() % 100'000) + 1;
        p.time([&] {
            auto picked = store::choose_radio_tracks(library().store, {{seed}, {seed}, 20, false});
            if (!picked)
                state.SkipWithError(picked.error().message().c_str());
            benchmark::DoNotOptimize(picked);
        });
    }
    p.report(state);
}
BENCHMARK(BM_RadioPick)->Iterations(20)->Unit(benchmark::kMillisecond);

// Every track a mode draws from, as full track records, in weighted order.
void BM_SmartShuffle(benchmark::State& state) {
    const auto mode = static_cast<zuno::domain::ShuffleMode>(state.range(0));
    library();
    Percentiles p;
    std::size_t drawn = 0;
    for (auto _ : state) {
        p.time([&] {
            auto tracks = store::smart_shuffle_tracks(library().store, mode);
            if (!tracks)
                state.SkipWithError(tracks.error().message().c_str());
            drawn = tracks ? tracks->size() : 0;
        });
    }
    state.counters["tracks"] = static_cast<double>(drawn);
    p.report(state);
}
BENCHMARK(BM_SmartShuffle)->DenseRange(0, 3)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
