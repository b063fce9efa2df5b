// Label assignment and usage, and the tag editor's reads and writes, over a writable copy of the
// 100,000-track library, each timed per call (p50, p95, p99).
// Goals (reported, not gated): one label on 50,000 tracks and off again under 500 ms each; the
// usage of 50,000 ids under 50 ms; the field states of 500 ids under 50 ms and of 5,000 under
// 400 ms; 500 tracks × 9 fields set under 500 ms and 5,000 tracks × title and year under 2 s,
// their clears alike. 100 labels on 50,000 tracks at once is reported as the writer's hold beside
// its 5 s acquire time-out (a play that ends while the writer is held longer is lost). The load
// average is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/sqlite/connection.hpp"
#include "percentiles.hpp"
#include "zuno/store/labels.hpp"
#include "zuno/store/metadata_edits.hpp"
#include "zuno/store/override_check.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace store = zuno::store;
using zuno::domain::LabelTargetDto;

// Statements the pools started, and how many of them were trigger programs.
struct StatementCount {
    // A trigger run is counted in both fields, so the statements that are not triggers are the
    // difference between the two. They are atomic because the pools' connections may report from
    // different threads.
    std::atomic<std::int64_t> statements{0};
    std::atomic<std::int64_t> triggers{0};
};

// Owns a private copy of the track library, so the edits never touch the shared original. All
// benchmarks in this program use the same copy, so each one that writes has to put back what it
// changed.
struct EditableLibrary {
    std::shared_ptr<StatementCount> counted = std::make_shared<StatementCount>();
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "zuno-bench-label-edits";
    store::Store store;

    EditableLibrary() {
        // The folder name is fixed, so a run that was cut short can leave files behind. They are
        // removed first because copy_file fails when its target already exists.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(zuno::testing::track_library_path(), folder / "library.db");
        // The labels are written through a plain connection before the store opens, so these setup
        // statements do not reach the statement counts.
        auto db = store::sqlite::Connection::open((folder / "library.db").string(),
                                                  store::sqlite::OpenMode::ReadWrite);
        if (!db)
            throw std::runtime_error(db.error().text());
        // Replaces the library's labels with ids 1 to 100, which the benchmarks use directly. A
        // comma goes before every row but the first, so the text starts with (1, 'Label 1',
        // 'teal', 1, 0),(2, 'Label 2', 'teal', 2, 0).
        std::string labels =
            "DELETE FROM labels; INSERT INTO labels (id, name, color, position, created_at) "
            "VALUES ";
        for (int i = 1; i <= 100; ++i)
            labels += (i > 1 ? "," : "") + std::string("(") + std::to_string(i) + ", 'Label " +
                      std::to_string(i) + "', 'teal', " + std::to_string(i) + ", 0)";
        // Assignments go before the labels they refer to, and every benchmark can then count on
        // starting with no track labelled.
        zuno::testing::check(db->exec("DELETE FROM label_tracks; DELETE FROM label_albums;"),
                             "assignments");
        zuno::testing::check(db->exec(labels), "labels");
        store::OpenOptions options;
        // The observer holds its own share of the counts, so they stay valid for as long as a
        // connection may still call it. It has to be set before the store opens, because the
        // options are handed over there.
        options.hooks.statement_observer = [count = counted](std::string_view sql) {
            ++count->statements;
            // SQLite's statement trace reports the start of a trigger program as an SQL comment
            // instead of the statement's text, and this prefix tells the two apart.
            if (sql.starts_with("-- TRIGGER"))
                ++count->triggers;
        };
        auto opened = store::open_store(folder / "library.db", options);
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store = opened->store;
    }
    // The pools are closed first so that no connection still has the database open when its folder
    // is deleted.
    ~EditableLibrary() {
        store::close_store_pools(store);
        std::filesystem::remove_all(folder);
    }
};

// Built on the first call and destroyed at program exit. The benchmarks call it once before their
// loop so that copying and opening the library does not land in the first timed sample.
EditableLibrary& library() {
    static EditableLibrary lib;
    return lib;
}

// Every `step`-th track id from the first, `count` of them.
std::vector<std::int64_t> spread_ids(std::int64_t count, std::int64_t step = 2) {
    // The ids are 1, 1 + step, 1 + 2 × step and so on. With 50,000 ids and step 2 the last is
    // 99,999, just inside the 100,000 tracks; a larger count or step must keep 1 + (count - 1) ×
    // step within that range.
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 0; i < count; ++i)
        ids.push_back(1 + i * step);
    return ids;
}

// Ids 1 to count, matching the labels the library is set up with, so count must not exceed 100.
std::vector<std::int64_t> label_ids(std::int64_t count) {
    std::vector<std::int64_t> ids;
    for (std::int64_t i = 1; i <= count; ++i)
        ids.push_back(i);
    return ids;
}

// Each iteration puts the label on and takes it off again, so the next one finds the tracks
// unlabelled and has the same work to do. The last two arguments of assign_labels are the labels
// to add and the labels to remove.
void BM_label_assign_one_label_50000_on_then_off(benchmark::State& state) {
    const auto ids = spread_ids(50'000);
    const std::vector<std::int64_t> label{7};
    library();
    zuno::bench::Percentiles on;
    zuno::bench::Percentiles off;
    for (auto _ : state) {
        on.time([&] {
            auto changed =
                store::assign_labels(library().store, LabelTargetDto::Track, ids, label, {});
            // A call that changes nothing would be quick and give a flattering time, so zero
            // changes count as a failure.
            if (!changed || *changed == 0)
                state.SkipWithError("putting the label on changed nothing");
        });
        off.time([&] {
            auto changed =
                store::assign_labels(library().store, LabelTargetDto::Track, ids, {}, label);
            if (!changed || *changed == 0)
                state.SkipWithError("taking the label off changed nothing");
        });
    }
    // The prefixes keep the two sets of percentiles apart among the counters of one benchmark.
    on.report(state, "on_");
    off.report(state, "off_");
}
BENCHMARK(BM_label_assign_one_label_50000_on_then_off)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

// The writer is held for the whole transaction: its time is the hold.
void BM_label_assign_100_labels_50000_writer_hold(benchmark::State& state) {
    // With 100 labels on 50,000 tracks, one call covers 5,000,000 track and label pairs, all added
    // and then all removed.
    const auto ids = spread_ids(50'000);
    const auto labels = label_ids(100);
    library();
    zuno::bench::Percentiles on;
    zuno::bench::Percentiles off;
    for (auto _ : state) {
        on.time([&] {
            if (!store::assign_labels(library().store, LabelTargetDto::Track, ids, labels, {}))
                state.SkipWithError("the assignment failed");
        });
        off.time([&] {
            if (!store::assign_labels(library().store, LabelTargetDto::Track, ids, {}, labels))
                state.SkipWithError("the removal failed");
        });
    }
    on.report(state, "hold_on_");
    off.report(state, "hold_off_");
    state.counters["acquire_timeout_ms"] = 5'000;
}
BENCHMARK(BM_label_assign_100_labels_50000_writer_hold)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// 100 labels on 50,000 tracks, one label each, as a well-labelled library holds them.
void BM_label_usage_50000(benchmark::State& state) {
    const auto ids = spread_ids(50'000);
    // Label ids start at 1, so slot 0 stays empty and slots 1 to 100 are used. Track 99 goes to
    // label 100 and track 100 to label 1, which gives each label 500 tracks.
    std::vector<std::vector<std::int64_t>> tracks_of(101);
    for (std::int64_t id = 1; id <= 50'000; ++id)
        tracks_of[1 + id % 100].push_back(id);
    // Labelling runs before the benchmark loop starts the clock, so it is not part of the figures.
    // The labelled tracks are 1 to 50,000, while the ids asked about are the odd ones up to
    // 99,999, so 25,000 of them carry a label.
    for (std::int64_t label = 1; label <= 100; ++label) {
        const std::vector<std::int64_t> one{label};
        if (!store::assign_labels(library().store, LabelTargetDto::Track, tracks_of[label], one,
                                  {}))
            state.SkipWithError("the usage library could not be labelled");
    }
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto usage = store::label_usage_counts(library().store, LabelTargetDto::Track, ids);
            if (!usage || usage->empty())
                state.SkipWithError("no usage");
            benchmark::DoNotOptimize(usage);
        });
    }
    times.report(state);
    // Takes every label off again, because the library is shared and the benchmarks that follow
    // expect unlabelled tracks.
    for (std::int64_t label = 1; label <= 100; ++label) {
        const std::vector<std::int64_t> one{label};
        store::assign_labels(library().store, LabelTargetDto::Track, tracks_of[label], {}, one);
    }
}
BENCHMARK(BM_label_usage_50000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Only reads, so there is nothing to restore. Step 7 spreads the ids over the library: 500 of them
// end at 3,494 and 5,000 at 34,994.
void metadata_state(benchmark::State& state, std::int64_t count) {
    const auto ids = spread_ids(count, 7);
    library();
    zuno::bench::Percentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto fields = store::summarize_metadata_fields(library().store, ids);
            if (!fields)
                state.SkipWithError(fields.error().debug().c_str());
            benchmark::DoNotOptimize(fields);
        });
    }
    times.report(state);
}
void BM_metadata_override_state_500(benchmark::State& state) {
    metadata_state(state, 500);
}
void BM_metadata_override_state_5000(benchmark::State& state) {
    metadata_state(state, 5'000);
}
BENCHMARK(BM_metadata_override_state_500)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_metadata_override_state_5000)->Unit(benchmark::kMillisecond)->Iterations(5);

using Edits = std::vector<std::pair<store::OverrideField, store::OverrideValue>>;

// Passes each edit through the store's check and keeps the value the check returns, not the raw
// one. It runs before any timing, and a rejected value throws, so a bad edit list cannot be
// measured.
Edits checked(const Edits& raw) {
    Edits out;
    for (const auto& [field, value] : raw) {
        auto clean = store::check_override_value(field, value);
        if (!clean)
            throw std::runtime_error("an edit of the benchmark does not pass the check");
        out.emplace_back(field, std::move(*clean));
    }
    return out;
}

// Times setting the edits and clearing them as separate samples. Clearing is also what resets the
// tracks, so every set starts from unedited ones. Both calls must report exactly as many changed
// tracks as there are ids, which requires the ids to be distinct and present in the library.
void set_then_clear(benchmark::State& state, const std::vector<std::int64_t>& ids,
                    const Edits& edits) {
    library();
    zuno::bench::Percentiles set;
    zuno::bench::Percentiles clear;
    auto& counted = *library().counted;
    std::int64_t set_statements = 0;
    std::int64_t set_triggers = 0;
    for (auto _ : state) {
        // The counts run on from the moment the store opened, so the cost of one set is the
        // difference between readings taken around it.
        const std::int64_t statements_before = counted.statements;
        const std::int64_t triggers_before = counted.triggers;
        set.time([&] {
            auto changed = store::set_metadata_edits(library().store, ids, edits);
            if (!changed || *changed != ids.size())
                state.SkipWithError("not every track changed");
        });
        // Read before the clear, so its statements stay out of the figures. Each iteration
        // overwrites the last, so the counters describe the final set and not an average.
        set_statements = counted.statements - statements_before;
        set_triggers = counted.triggers - triggers_before;
        clear.time([&] {
            auto changed = store::clear_metadata_edits(library().store, ids, std::nullopt);
            if (!changed || *changed != ids.size())
                state.SkipWithError("not every track was reverted");
        });
    }
    set.report(state, "set_");
    clear.report(state, "clear_");
    // Dividing as doubles keeps fractions: 5,250 statements for 500 tracks report 10.5. Trigger
    // runs are included here and also shown on their own in the next counter.
    state.counters["set_statements_per_track"] =
        static_cast<double>(set_statements) / static_cast<double>(ids.size());
    state.counters["set_trigger_runs_per_track"] =
        static_cast<double>(set_triggers) / static_cast<double>(ids.size());
}

void BM_metadata_override_set_500_tracks_9_fields(benchmark::State& state) {
    using F = store::OverrideField;
    // Nine fields on 500 tracks make 4,500 field values per set. The list values need double
    // braces, the outer pair for the struct and the inner one for its list.
    const Edits edits = checked({
        {F::Title, store::OverrideText{"Edited title"}},
        {F::Artists, store::OverrideList{{"Edited Artist", "Guest"}}},
        {F::Album, store::OverrideText{"Edited Album"}},
        {F::AlbumArtist, store::OverrideText{"Edited Artist"}},
        {F::Year, store::OverrideNumber{2024}},
        {F::Genres, store::OverrideList{{"Edited Genre"}}},
        {F::TrackNo, store::OverrideNumber{3}},
        {F::DiscNo, store::OverrideNumber{2}},
        {F::Compilation, store::OverrideFlag{true}},
    });
    // Step 11 takes tracks 1 to 5,490, so the edited rows are not neighbours.
    set_then_clear(state, spread_ids(500, 11), edits);
}
BENCHMARK(BM_metadata_override_set_500_tracks_9_fields)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_metadata_override_set_5000_tracks_title_year(benchmark::State& state) {
    using F = store::OverrideField;
    const Edits edits = checked({
        {F::Title, store::OverrideText{"Edited title"}},
        {F::Year, store::OverrideNumber{2024}},
    });
    // Two fields on 5,000 tracks make 10,000 field values per set. Step 13 puts the last track at
    // 64,988, still inside the library.
    set_then_clear(state, spread_ids(5'000, 13), edits);
}
BENCHMARK(BM_metadata_override_set_5000_tracks_title_year)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
