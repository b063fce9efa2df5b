// Smart playlists over a 100,000-track library: what a preview costs (the totals, then the first
// 50 rows) for four three-rule documents and the empty document under every sort, and the window
// of 10,000 ids. Each benchmark reports p50 and p95 in milliseconds and the one-minute load
// average.
#include <benchmark/benchmark.h>

#include "percentiles.hpp"

#include <sys/sysinfo.h>

#include <string>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "lib/sqlite/rows.hpp"
#include "zuno/store/smart_playlists.hpp"
#include "zuno/store/store.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace store = zuno::store;
using zuno::domain::Field;
using zuno::domain::Group;
using zuno::domain::Match;
using zuno::domain::Op;
using zuno::domain::Rule;
using zuno::domain::RuleValue;
using zuno::domain::SmartRules;
using zuno::domain::SortBy;

// The library's newest additions are from December 2025.
constexpr std::int64_t kNow = 1'766'000'000'000;

struct Library {
    store::Store store;
    std::vector<SmartRules> documents;  // the four previews, then the empty document
};

std::string first_text(store::sqlite::Connection& db, const char* sql) {
    auto text = store::sqlite::one_value<std::string>(db, sql, "a row");
    if (!text)
        throw std::runtime_error(text.error().text());
    return *text;
}

Library& library() {
    static Library lib = [] {
        const auto path = zuno::testing::track_library_path();
        auto opened = store::open_store(path);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        auto db = store::sqlite::Connection::open(path.string(), store::sqlite::OpenMode::ReadOnly);
        if (!db)
            throw std::runtime_error(db.error().text());
        const auto genre = first_text(*db, "SELECT name FROM genres ORDER BY id LIMIT 1");
        const auto artist = first_text(
            *db,
            "SELECT a.name FROM track_artists ta JOIN artists a ON a.id = ta.artist_id GROUP BY "
            "a.id ORDER BY COUNT(*) DESC, a.id LIMIT 1");
        const auto label = std::stoll(
            first_text(*db,
                       "SELECT CAST(label_id AS TEXT) FROM label_tracks GROUP BY label_id ORDER BY "
                       "COUNT(*) DESC LIMIT 1"));
        auto doc = [](Match match, std::vector<zuno::domain::Node> nodes) {
            SmartRules d;
            d.match = match;
            d.rules = std::move(nodes);
            return d;
        };
        std::vector<SmartRules> documents = {
            doc(Match::All,
                {Rule{Field::Title, Op::Contains, RuleValue{std::string("ra")}},
                 Rule{Field::Year, Op::Between, RuleValue{std::array<std::int64_t, 2>{1970, 1999}}},
                 Rule{Field::Rating, Op::Gte, RuleValue{std::int64_t{4}}}}),
            doc(Match::All, {Rule{Field::Genre, Op::Is, RuleValue{genre}},
                             Rule{Field::Added, Op::InLastDays, RuleValue{std::int64_t{365}}},
                             Rule{Field::Liked, Op::Is, RuleValue{true}}}),
            doc(Match::All, {Rule{Field::Artist, Op::IsNot, RuleValue{artist}},
                             Rule{Field::PlayCount, Op::Gt, RuleValue{std::int64_t{2}}},
                             Rule{Field::Label, Op::Is, RuleValue{label}}}),
            doc(Match::Any, {Rule{Field::Genre, Op::Is, RuleValue{genre}},
                             Group{Match::All,
                                   {Rule{Field::Year, Op::Gte, RuleValue{std::int64_t{2000}}},
                                    Rule{Field::Rating, Op::Gte, RuleValue{std::int64_t{6}}}}}}),
            doc(Match::All, {}),
        };
        return Library{std::move(opened->store), std::move(documents)};
    }();
    return lib;
}

double load_average() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return -1;
    return static_cast<double>(info.loads[0]) / static_cast<double>(1 << SI_LOAD_SHIFT);
}

class Percentiles : public zuno::bench::Percentiles {
  public:
    void report(benchmark::State& state) {
        if (zuno::bench::Percentiles::report(state))
            state.counters["load"] = load_average();
    }
};

const store::SmartClock kClock = [] { return kNow; };

// Range 0: the document (0 to 3 the previews, 4 the empty document); range 1: the sort.
void BM_Preview(benchmark::State& state) {
    SmartRules rules = library().documents.at(static_cast<std::size_t>(state.range(0)));
    rules.sort.by = static_cast<SortBy>(state.range(1));
    auto& pool = *library().store.reader;
    Percentiles p;
    std::int64_t matches = 0;
    for (auto _ : state) {
        p.time([&] {
            const auto totals = store::smart_playlist_totals(pool, rules, kClock);
            const auto rows = store::smart_playlist_rows(pool, rules, 0, 50, kClock);
            if (!totals || !rows) {
                state.SkipWithError("the preview failed");
                return;
            }
            matches = totals->tracks;
            benchmark::DoNotOptimize(rows->size());
        });
    }
    state.counters["matches"] = static_cast<double>(matches);
    p.report(state);
}
BENCHMARK(BM_Preview)
    ->ArgNames({"doc", "sort"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 4, 1), benchmark::CreateDenseRange(0, 8, 1)})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The window of 10,000 ids of the empty document (every present track) and of the any-document,
// under each sort.
void BM_IdsWindow(benchmark::State& state) {
    SmartRules rules = library().documents.at(static_cast<std::size_t>(state.range(0)));
    rules.sort.by = static_cast<SortBy>(state.range(1));
    auto& pool = *library().store.reader;
    Percentiles p;
    for (auto _ : state) {
        p.time([&] {
            const auto ids = store::smart_playlist_track_ids(pool, rules, 0, 10'000, kClock);
            if (!ids) {
                state.SkipWithError(ids.error().debug().c_str());
                return;
            }
            benchmark::DoNotOptimize(ids->size());
        });
    }
    p.report(state);
}
BENCHMARK(BM_IdsWindow)
    ->ArgNames({"doc", "sort"})
    ->ArgsProduct({{3, 4}, benchmark::CreateDenseRange(0, 8, 1)})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
