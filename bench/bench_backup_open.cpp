// Opening a data backup of the 100,000-track library without its dialog: the backup the export
// writes (with 100,000 history rows) read, checked in both passes, matched against the library
// and counted; goals p50 <= 500 ms, p95 <= 1 s, the peak resident memory reported. And the
// matching alone with 500,000 track and 500,000 album references taken from the library's own
// rows and varied so that every rule is reached (file key, path, tags, none; album year equal,
// absent, other); goal p95 <= 1.5 s. Every figure comes with the one-minute load average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <string>

#include "backup_library.hpp"
#include "lib/sqlite/rows.hpp"
#include "percentiles.hpp"
#include "zuno/core/backup/backup_export.hpp"
#include "zuno/core/backup/backup_open.hpp"
#include "zuno/store/backup/backup_matches.hpp"

namespace {

namespace store = zuno::store;
namespace backup = zuno::core::backup;

// The exported backup of the trimmed library, written once beside it.
const std::filesystem::path& exported_backup() {
    static const std::filesystem::path path = [] {
        auto& lib = zuno::bench::trimmed_library();
        auto bytes = backup::run_backup_export(*lib.service, true);
        if (!bytes)
            throw std::runtime_error(bytes.error().display());
        const auto target = lib.folder / "picked-backup.json";
        std::ofstream(target, std::ios::binary) << *bytes;
        return target;
    }();
    return path;
}

void BM_BackupOpen(benchmark::State& state) {
    auto& lib = zuno::bench::trimmed_library();
    const auto& path = exported_backup();
    zuno::bench::LoadPercentiles times;
    double peak = 0;
    std::uint32_t tracks = 0;
    for (auto _ : state) {
        zuno::bench::reset_peak_memory();
        times.time([&] {
            auto preview = backup::open_backup_file(*lib.service, path);
            if (!preview)
                throw std::runtime_error(preview.error().display());
            tracks = preview->tracks.found;
        });
        peak = std::max(peak, zuno::bench::peak_memory_mb());
        state.PauseTiming();
        backup::discard_pending_backup(*lib.service);
        state.ResumeTiming();
    }
    times.report(state);
    state.counters["peak_rss_mb"] = peak;
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["track_refs"] = tracks;
}
BENCHMARK(BM_BackupOpen)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The two parts of an open alone: the file read and checked, then the matching of its references.
void BM_BackupOpenReadOnly(benchmark::State& state) {
    const auto& path = exported_backup();
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto doc = backup::read_backup_file(path);
            if (!doc)
                throw std::runtime_error(doc.error().display());
            benchmark::DoNotOptimize(doc->tracks.size());
        });
    }
    times.report(state);
}
BENCHMARK(BM_BackupOpenReadOnly)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_BackupOpenMatchOnly(benchmark::State& state) {
    auto& lib = zuno::bench::trimmed_library();
    const auto doc = backup::read_backup_file(exported_backup());
    if (!doc)
        throw std::runtime_error(doc.error().display());
    zuno::bench::LoadPercentiles times;
    for (auto _ : state) {
        times.time([&] {
            auto matches = store::backup::build_backup_matches(lib.store, *doc);
            if (!matches)
                throw std::runtime_error(matches.error().debug());
            benchmark::DoNotOptimize(matches->tracks.size());
        });
    }
    times.report(state);
}
BENCHMARK(BM_BackupOpenMatchOnly)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// 500,000 track and 500,000 album references from the library's rows, in five variants each.
store::backup::BackupDoc half_million_references(const zuno::bench::Library& lib) {
    auto db = store::sqlite::Connection::open((lib.folders.config / "library.db").string(),
                                              store::sqlite::OpenMode::ReadOnly);
    if (!db)
        throw std::runtime_error(db.error().text());
    auto tracks = store::sqlite::collect_rows(
        *db, "SELECT file_key, path, title, artist_text, album_title, duration_ms FROM tracks",
        store::sqlite::columns<std::optional<std::string>, std::string, std::string, std::string,
                               std::string, std::int64_t>());
    auto albums = store::sqlite::collect_rows(
        *db,
        "SELECT al.title, ar.name, al.year FROM albums al JOIN artists ar ON ar.id = "
        "al.album_artist_id",
        store::sqlite::columns<std::string, std::string, std::optional<std::int64_t>>());
    if (!tracks || !albums || tracks->empty() || albums->empty())
        throw std::runtime_error("the library copy has no tracks or albums");
    store::backup::BackupDoc doc;
    constexpr std::size_t kReferences = 500'000;
    doc.tracks.reserve(kReferences);
    for (std::size_t i = 0; i < kReferences; ++i) {
        const auto& [key, path, title, artists, album, duration] = (*tracks)[i % tracks->size()];
        store::backup::TrackRef ref{key, path, title, artists, album, duration};
        switch (i % 5) {
            case 0:  // as exported: the file key (or the path)
                break;
            case 1:  // no key: the path
                ref.file_key.reset();
                break;
            case 2:  // moved, no key: the tags, 1 s off
                ref.file_key.reset();
                ref.path = "/elsewhere" + ref.path;
                ref.duration_ms += 1'000;
                break;
            case 3:  // moved and retitled: nothing
                ref.file_key.reset();
                ref.path = "/elsewhere" + ref.path;
                ref.title += " (live)";
                break;
            default:  // another key and path: the tags, in other case
                ref.file_key = "feedface" + std::to_string(i);
                ref.path = "/other/" + std::to_string(i);
                for (auto& c : ref.title)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                break;
        }
        doc.tracks.push_back(std::move(ref));
    }
    doc.albums.reserve(kReferences);
    for (std::size_t i = 0; i < kReferences; ++i) {
        const auto& [title, artist, year] = (*albums)[i % albums->size()];
        store::backup::AlbumRef ref{title, artist, year};
        switch (i % 5) {
            case 1:
                ref.year.reset();
                break;
            case 2:
                ref.year = 1000;
                break;
            case 3:
                ref.title += " (deluxe)";
                break;
            default:
                break;
        }
        doc.albums.push_back(std::move(ref));
    }
    return doc;
}

void BM_BuildBackupMatches500k(benchmark::State& state) {
    auto& lib = zuno::bench::trimmed_library();
    const auto doc = half_million_references(lib);
    zuno::bench::LoadPercentiles times;
    double peak = 0;
    std::size_t matched_tracks = 0;
    std::size_t matched_albums = 0;
    for (auto _ : state) {
        zuno::bench::reset_peak_memory();
        times.time([&] {
            auto matches = store::backup::build_backup_matches(lib.store, doc);
            if (!matches)
                throw std::runtime_error(matches.error().debug());
            matched_tracks = std::count_if(matches->tracks.begin(), matches->tracks.end(),
                                           [](const auto& m) { return m.has_value(); });
            matched_albums = std::count_if(matches->albums.begin(), matches->albums.end(),
                                           [](const auto& m) { return m.has_value(); });
        });
        peak = std::max(peak, zuno::bench::peak_memory_mb());
    }
    times.report(state);
    state.counters["peak_rss_mb"] = peak;
    state.counters["matched_tracks"] = static_cast<double>(matched_tracks);
    state.counters["matched_albums"] = static_cast<double>(matched_albums);
}
BENCHMARK(BM_BuildBackupMatches500k)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
