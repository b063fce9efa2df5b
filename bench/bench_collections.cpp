// Likes, ratings and labels over the 100,000-track library, and the report text cleaner.
// Goals (reported, not gated): liking or rating 50,000 tracks under 1 s each, the label list
// with 100 labels and 50,000 assignments under 20 ms, sanitize_report_text over 60,000
// characters under 5 ms. The load average is in the header Google Benchmark prints.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "lib/sqlite/connection.hpp"
#include "zuno/core/labels/labels.hpp"
#include "zuno/core/redact/redact.hpp"
#include "zuno/domain/text/unicode.hpp"
#include "zuno/store/favorites.hpp"
#include "zuno/store/ratings.hpp"
#include "zuno/testing/track_library_builder.hpp"

namespace {

namespace store = zuno::store;

// A private copy of the benchmark library, since these benchmarks write to it.
struct WritableLibrary {
    // The name is fixed, so an earlier run that ended before its destructor may have left this
    // folder behind. The constructor clears it first, because copy_file fails when the target
    // already exists.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "zuno-bench-collections";
    store::Store store;

    WritableLibrary() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(zuno::testing::track_library_path(), folder / "library.db");
        auto db = store::sqlite::Connection::open((folder / "library.db").string(),
                                                  store::sqlite::OpenMode::ReadWrite);
        if (!db)
            throw std::runtime_error(db.error().text());
        // Builds one INSERT with 100 rows, after emptying the table so that the copy holds exactly
        // these labels. The ids are written out as 1 to 100 because the assignments below compute
        // them; from the second row on, a comma goes in front, as in (1, 'Label 1', 'blue', 1,
        // 0),(2, ...
        std::string labels =
            "DELETE FROM labels; INSERT INTO labels (id, name, color, position, "
            "created_at) VALUES ";
        for (int i = 1; i <= 100; ++i)
            labels += (i > 1 ? "," : "") + std::string("(") + std::to_string(i) + ", 'Label " +
                      std::to_string(i) + "', 'blue', " + std::to_string(i) + ", 0)";
        zuno::testing::check(db->exec(labels), "labels");
        // Spreads the tracks evenly over the labels: track 1 goes to label 2, track 99 to label
        // 100 and track 100 to label 1. With ids running from 1 to 50000 without gaps, each label
        // gets 500 tracks.
        zuno::testing::check(db->exec("INSERT INTO label_tracks (label_id, track_id) "
                                      "SELECT 1 + (id % 100), id FROM tracks WHERE id <= 50000"),
                             "assignments");
        auto opened = store::open_store(folder / "library.db");
        if (!opened)
            throw std::runtime_error(opened.error().debug());
        store = opened->store;
    }
    ~WritableLibrary() {
        // The pools are closed before the folder is removed, so that no pooled connection still
        // has the database file open.
        store::close_store_pools(store);
        std::filesystem::remove_all(folder);
    }
};

WritableLibrary& library() {
    // Built on the first call and shared by the benchmarks below, so each one works on the likes
    // and ratings that earlier ones left.
    static WritableLibrary lib;
    return lib;
}

std::vector<std::int64_t> first_ids(std::int64_t count) {
    std::vector<std::int64_t> ids;
    for (std::int64_t i = count; i >= 1; --i)
        ids.push_back(i);  // given unsorted: the sort is part of the call
    return ids;
}

void BM_favorite_set_50000(benchmark::State& state) {
    const auto ids = first_ids(50'000);
    library();  // the copy is made before the timing starts
    // Flipped after each pass, so that a call asks for the opposite of what the last one set. With
    // a constant value, the passes after the first would ask for likes that are already there.
    bool liked = true;
    for (auto _ : state) {
        auto changed =
            store::set_favorites(library().store, zuno::domain::FavoriteKindDto::Track, ids, liked);
        if (!changed)
            state.SkipWithError(changed.error().debug().c_str());
        liked = !liked;
    }
}
BENCHMARK(BM_favorite_set_50000)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_rating_set_50000(benchmark::State& state) {
    const auto ids = first_ids(50'000);
    // Alternates between 3 and 8 for the same reason: repeating one value would ask for a rating
    // the tracks already have.
    std::uint8_t stars = 3;
    for (auto _ : state) {
        auto changed = store::set_ratings(library().store, ids, stars);
        if (!changed)
            state.SkipWithError(changed.error().debug().c_str());
        stars = stars == 3 ? 8 : 3;
    }
}
BENCHMARK(BM_rating_set_50000)->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_label_list_100_labels_50000_assignments(benchmark::State& state) {
    for (auto _ : state) {
        auto listed = zuno::core::labels::list_labels(library().store);
        // The size is read only when the call succeeded. Any count other than 100 means the seeded
        // labels were not what was timed.
        if (!listed || listed->size() != 100)
            state.SkipWithError("the label list failed");
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(BM_label_list_100_labels_50000_assignments)->Unit(benchmark::kMillisecond);

void BM_sanitize_report_text_60000(benchmark::State& state) {
    // Built once outside the loop, so only the cleaning is timed. The first music folder lies
    // inside the home folder, the other two outside it.
    const auto set = zuno::core::redact::make_redaction_set(
        "/home/owner", {"/home/owner/Music", "/srv/music", "/data/Library"});
    std::string text;
    // The length is counted in code points, not bytes: the accented letters take two bytes each in
    // UTF-8. Whole lines are added, so the text may pass the mark and is then cut back to 60,000.
    while (zuno::domain::text::count_code_points(text) < 60'000) {
        text +=
            "  at /home/owner/Music/Rock/Álbum/01 song.flac: fetch "
            "https://user@example.com/a?b=1 failed (\"/srv/music/x \\\"y\\\".ogg\") é\n";
    }
    text = std::string(zuno::domain::text::first_code_points(text, 60'000));
    for (auto _ : state) {
        benchmark::DoNotOptimize(zuno::core::redact::sanitize_report_text(set, text));
    }
}
BENCHMARK(BM_sanitize_report_text_60000)->Unit(benchmark::kMillisecond);

}  // namespace
