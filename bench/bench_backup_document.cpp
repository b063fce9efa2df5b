// The backup document of a 100,000-track library (100,000 track references and history entries,
// 20,000 likes and ratings, 5,000 overrides, 100 labels with 50,000 links, 500 playlists with
// 100,000 items, 8 settings groups, 10 themes): write_backup_json (goal p95 <= 250 ms) and
// read_backup_document, both passes and the reference check (goal p95 <= 400 ms). Then the
// largest document the caps allow in shape, near 256 MiB (1,500,000 history entries, 500,000
// track references), read in a child process that reports its time and its peak resident memory
// (getrusage; goal <= 3 x the file size). The load average is in the header Google Benchmark
// prints.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "percentiles.hpp"
#include "zuno/store/backup/backup_reader.hpp"
#include "zuno/store/backup/backup_writer.hpp"

namespace {

namespace backup = zuno::store::backup;

constexpr std::size_t kLibraryTracks = 100'000;

// Cycles the 24 values through number, string and boolean by i % 3, so that each group mixes JSON
// types: key3 is 4.5, key4 is text with the group number, key5 is false because 5 is odd.
nlohmann::json bench_settings_group(std::size_t group) {
    nlohmann::json value = nlohmann::json::object();
    for (std::size_t i = 0; i < 24; ++i)
        value["key" + std::to_string(i)] = (i % 3 == 0) ? nlohmann::json(i * 1.5)
                                           : (i % 3 == 1)
                                               ? nlohmann::json("text " + std::to_string(group))
                                               : nlohmann::json(i % 2 == 0);
    return value;
}

// Entries refer to tracks, albums and folders by position or number, so every such value is kept
// inside its table with a modulo. Changing a table's size means checking the moduli that point
// into it, or the reader's reference check may refuse the document.
backup::BackupDoc library_backup_doc() {
    backup::BackupDoc doc;
    doc.created_at_ms = 1'700'000'000'000;
    doc.app_version = "0.1.6";
    // The right side of the assignment is evaluated first, so size() is taken before the new key
    // exists: "advanced" gets group number 0 and "playback" 7.
    for (const char* group :
         {"advanced", "appearance", "audio", "general", "layout", "library", "lyrics", "playback"})
        doc.settings[group] = bench_settings_group(doc.settings.size());
    zuno::domain::Theme theme;
    // Each token carries a pointer to a member, so this fills every colour the token list names
    // without spelling out the fields.
    for (const auto& token : zuno::domain::theme_color_tokens())
        theme.colors.*token.member = "#1a1b1c";
    theme.layout = {{"library", "playlists"}, {"queue", "lyrics"}};
    std::vector<zuno::domain::Theme> themes(10, theme);
    for (std::size_t i = 0; i < themes.size(); ++i)
        themes[i].id = themes[i].name = "Theme " + std::to_string(i);
    doc.themes = backup::serialize_theme_for_backup(themes);
    doc.tracks.reserve(kLibraryTracks);
    // Because 2,000 divides 8,000, an album number leads to one artist only: tracks 1 and 8,001
    // are both in Album 1 by Artist 1, which agrees with the album table built below. The first
    // field has just 26 different values; the number in path and title is what sets the tracks
    // apart.
    for (std::size_t i = 0; i < kLibraryTracks; ++i) {
        const std::string n = std::to_string(i);
        doc.tracks.push_back({"b3:" + std::string(32, 'a' + static_cast<char>(i % 26)),
                              "/home/user/Music/Artist " + std::to_string(i % 2000) + "/Album " +
                                  std::to_string(i % 8000) + "/" + n + " Track title.flac",
                              "Track title " + n, "Artist " + std::to_string(i % 2000),
                              "Album " + std::to_string(i % 8000),
                              static_cast<std::int64_t>(180'000 + i % 120'000)});
    }
    for (std::size_t i = 0; i < 8'000; ++i)
        doc.albums.push_back({"Album " + std::to_string(i), "Artist " + std::to_string(i % 2000),
                              1990 + static_cast<std::int64_t>(i % 30)});
    for (std::size_t i = 0; i < 20'000; ++i) {
        const auto at = static_cast<std::int64_t>(1'600'000'000'000 + i);
        // Of each ten likes one is an album, one an artist and eight are tracks. Albums and tracks
        // are given by index, artists by name. The products i * 5 here and i * 3 in the ratings
        // stay below 100,000, so no track is liked or rated twice.
        if (i % 10 == 0)
            doc.likes.push_back({backup::LikeKind::Album, {}, i % 8000, {}, at});
        else if (i % 10 == 1)
            doc.likes.push_back(
                {backup::LikeKind::Artist, {}, {}, "Artist " + std::to_string(i), at});
        else
            doc.likes.push_back({backup::LikeKind::Track, i * 5 % kLibraryTracks, {}, {}, at});
        doc.ratings.push_back({i * 3 % kLibraryTracks, static_cast<std::uint8_t>(i % 11), at});
    }
    // The value's type follows the field: odd entries hold an array for "genres", even ones a
    // string for "title".
    for (std::size_t i = 0; i < 5'000; ++i)
        doc.overrides.push_back({i * 7 % kLibraryTracks, i % 2 ? "genres" : "title",
                                 i % 2 ? nlohmann::json::array({"Rock", "Indie"})
                                       : nlohmann::json("New title " + std::to_string(i)),
                                 "user", 1'650'000'000'000});
    for (std::size_t l = 0; l < 100; ++l) {
        backup::LabelEntry label{
            "Label " + std::to_string(l), "teal", static_cast<std::int64_t>(l), {}, {}};
        // Each label takes its own run of tracks and albums: label 2 starts at track 900 and album
        // 100. The last ends at track 44,999 and album 4,999, so no link repeats.
        for (std::size_t i = 0; i < 450; ++i)
            label.tracks.push_back((l * 450 + i) % kLibraryTracks);
        for (std::size_t i = 0; i < 50; ++i)
            label.albums.push_back((l * 50 + i) % 8000);
        doc.labels.push_back(std::move(label));
    }
    // Folders 1 to 10 have no parent and the rest hang below one of them: 11 goes under 2, 20
    // under 1. The tree is two levels deep and cannot contain a cycle.
    for (std::uint32_t f = 1; f <= 50; ++f)
        doc.folders.push_back({f, "Folder " + std::to_string(f),
                               f > 10 ? std::optional<std::uint32_t>(f % 10 + 1) : std::nullopt,
                               false});
    // Folder numbers start at 1, hence p % 50 + 1, which puts ten playlists in each folder. The
    // item runs of 200 join end to end, so each track is in exactly one playlist.
    for (std::size_t p = 0; p < 500; ++p) {
        backup::PlaylistEntry playlist{"Playlist " + std::to_string(p),
                                       "A description",
                                       static_cast<std::uint32_t>(p % 50 + 1),
                                       p < 5,
                                       p % 50 == 0,
                                       {},
                                       {},
                                       1'600'000'000'000,
                                       1'700'000'000'000,
                                       {}};
        for (std::size_t i = 0; i < 200; ++i)
            playlist.items.push_back({(p * 200 + i) % kLibraryTracks, 1'650'000'000'000});
        doc.playlists.push_back(std::move(playlist));
    }
    doc.history.reserve(kLibraryTracks);
    // 11 shares no factor with 100,000, so the entries visit each track once but in scattered
    // order: entry 9,091 gives 100,001, which wraps to track 1.
    for (std::size_t i = 0; i < kLibraryTracks; ++i)
        doc.history.push_back({i * 11 % kLibraryTracks,
                               static_cast<std::int64_t>(1'600'000'000'000 + i * 1000), 180'000,
                               i % 3 != 0, i % 3 == 0, i % 3 != 0, "album"});
    return doc;
}

// The document is built once before the loop, so its cost stays out of the figures. The output
// string is released inside the lambda and counts as part of the work.
void BM_WriteLibraryBackup(benchmark::State& state) {
    const backup::BackupDoc doc = library_backup_doc();
    zuno::bench::Percentiles p;
    std::size_t bytes = 0;
    for (auto _ : state) {
        p.time([&] {
            auto out = backup::write_backup_json(doc);
            bytes = out.size();
            benchmark::DoNotOptimize(out);
        });
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
    p.report(state);
}
BENCHMARK(BM_WriteLibraryBackup)->Iterations(20)->Unit(benchmark::kMillisecond);

// The input is the writer's own output, so a change to the writer's format also changes what this
// benchmark reads.
void BM_ReadLibraryBackup(benchmark::State& state) {
    const std::string bytes = backup::write_backup_json(library_backup_doc());
    zuno::bench::Percentiles p;
    for (auto _ : state) {
        p.time([&] {
            auto doc = backup::read_backup_document(bytes);
            if (!doc)
                state.SkipWithError(backup::backup_import_error_text(doc.error()).c_str());
            benchmark::DoNotOptimize(doc);
        });
    }
    state.counters["document_bytes"] = static_cast<double>(bytes.size());
    p.report(state);
}
BENCHMARK(BM_ReadLibraryBackup)->Iterations(20)->Unit(benchmark::kMillisecond);

constexpr std::size_t kMaxHistory = 1'500'000;
constexpr std::size_t kMaxTracks = 500'000;
// 262,144,000 bytes. The 6 MiB left below the cap leave room for what the path calculation does
// not count, such as the digits of the durations.
constexpr std::size_t kMaxTargetBytes = 250u << 20;  // under the 256 MiB file cap

// Works in two passes: the document is written once with blank tracks to learn its size, then the
// bytes still free are shared among the tracks as path text and it is written again.
std::string maximum_document_bytes() {
    backup::BackupDoc doc;
    doc.tracks.resize(kMaxTracks);
    for (std::size_t i = 0; i < kMaxHistory; ++i)
        doc.history.push_back({i % kMaxTracks, static_cast<std::int64_t>(1'600'000'000'000 + i),
                               200'000, true, false, true, "playlist"});
    // Long paths fill the rest of the target size.
    const std::size_t bare = backup::write_backup_json(doc).size();
    // The subtraction is unsigned, so the bare document must stay smaller than the target; check
    // this before raising the history or track counts.
    const std::size_t per_track = (kMaxTargetBytes - bare) / kMaxTracks;
    for (std::size_t i = 0; i < kMaxTracks; ++i) {
        auto& t = doc.tracks[i];
        t.title = "Title " + std::to_string(i);
        t.artists = "Artist";
        t.album = "Album";
        t.duration_ms = 200'000;
        // The 11 is "Artist" plus "Album". "Title 0" uses 18 bytes and "Title 499999" 23, so
        // longer titles get shorter paths and each track adds the same amount. With no room left,
        // the path is still one character, which also avoids an unsigned wrap.
        const std::size_t used = t.title.size() + 11;
        t.path = std::string(per_track > used ? per_track - used : 1, 'p');
    }
    return backup::write_backup_json(doc);
}

// Crosses the pipe as raw bytes from child to parent, so it must stay trivially copyable: no
// strings, containers or pointers. ok starts false, so an unfilled report counts as a failure.
struct MaximumReadReport {
    double read_ms = 0;
    double rss_before_mib = 0;
    double peak_rss_mib = 0;
    double file_mib = 0;
    bool ok = false;
};

// This is a high-water mark that does not fall when memory is freed, so a fair reading needs a
// process that has done nothing large before.
double max_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_ReadMaximumBackup(benchmark::State& state) {
    const std::string path = "/tmp/zuno-bench-backup-" + std::to_string(getpid()) + ".json";
    // A child writes the file, so that its building leaves no trace in the reading child.
    if (const pid_t writer = fork(); writer == 0) {
        const std::string bytes = maximum_document_bytes();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written =
            file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file != nullptr)
            std::fclose(file);
        // _exit skips the exit handlers and the stdio buffers inherited from the parent, which
        // would otherwise run or be printed twice.
        _exit(written ? 0 : 1);
    } else {
        int status = 0;
        // The file must be complete before any reader opens it, so the parent waits here.
        waitpid(writer, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("could not write the maximum document");
            std::remove(path.c_str());
            return;
        }
    }
    MaximumReadReport report;
    for (auto _ : state) {
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) {
            state.SkipWithError("pipe failed");
            break;
        }
        // A new child for each iteration starts its own peak, free of what an earlier read used.
        if (const pid_t reader = fork(); reader == 0) {
            close(pipe_ends[0]);
            MaximumReadReport child;
            std::string bytes;
            if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
                std::fseek(file, 0, SEEK_END);
                bytes.resize(static_cast<std::size_t>(std::ftell(file)));
                std::fseek(file, 0, SEEK_SET);
                child.ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
                std::fclose(file);
            }
            child.file_mib = static_cast<double>(bytes.size()) / (1 << 20);
            // Taken with the file's bytes already in memory, so the rise from here to the peak
            // belongs to the read itself. The clock also starts after loading, which keeps disk
            // time out.
            child.rss_before_mib = max_rss_mib();
            const auto start = std::chrono::steady_clock::now();
            auto doc = backup::read_backup_document(bytes);
            child.read_ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            child.ok = child.ok && doc.has_value();
            child.peak_rss_mib = max_rss_mib();
            const bool sent = write(pipe_ends[1], &child, sizeof child) == sizeof child;
            _exit(sent ? 0 : 1);
        } else {
            // With the parent's write end closed, a child that dies before reporting gives end of
            // file, and the read below returns short instead of blocking for ever.
            close(pipe_ends[1]);
            const bool got = read(pipe_ends[0], &report, sizeof report) == sizeof report;
            close(pipe_ends[0]);
            waitpid(reader, nullptr, 0);
            if (!got || !report.ok) {
                state.SkipWithError("the maximum document was not read");
                break;
            }
            // Google Benchmark expects seconds: 250 ms is passed as 0.25. Only the child's own
            // measurement counts, not the fork or the file loading.
            state.SetIterationTime(report.read_ms / 1000.0);
        }
    }
    // The failure paths in the loop leave by break, not return, so that the large file is removed
    // here as well.
    std::remove(path.c_str());
    state.counters["read_ms"] = report.read_ms;
    state.counters["file_MiB"] = report.file_mib;
    state.counters["rss_before_read_MiB"] = report.rss_before_mib;
    state.counters["peak_rss_MiB"] = report.peak_rss_mib;
    // The peak includes the input string itself, so about 1 of this ratio is the file: a 750 MiB
    // peak for a 250 MiB file gives 3.
    state.counters["peak_over_file"] =
        report.file_mib > 0 ? report.peak_rss_mib / report.file_mib : 0;
}
BENCHMARK(BM_ReadMaximumBackup)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
