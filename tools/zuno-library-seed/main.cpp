// Makes (or opens) a library.db and saves audio files into it through the store's own save
// path, each file's folder registered as a library root: a real library for end-to-end runs.
// Usage: zuno-library-seed <library.db> <audio file>...; prints each saved track's id.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "zuno/store/library_roots.hpp"
#include "zuno/store/save_tracks.hpp"
#include "zuno/store/store.hpp"
#include "zuno/store/sync_lookups.hpp"

namespace {

// Takes the files in order and stops at the first failure, with the ids of the earlier files
// already printed. Failures inside the loop set status and break instead of returning, so that the
// pools are still closed at the end.
int seed(const std::filesystem::path& db, int count, char** files) {
    auto opened = zuno::store::open_store(db);
    if (!opened) {
        std::fprintf(stderr, "cannot open %s: %s\n", db.c_str(), opened.error().debug().c_str());
        return 1;
    }
    const auto& store = opened->store;
    int status = 0;
    for (int i = 0; i < count && status == 0; ++i) {
        std::error_code error;
        // Makes the path absolute, resolves symbolic links and fails if the file doesn't exist.
        // The root, the relative path and the later lookup all derive from this one form:
        // /music/a/song.flac gives root /music/a, rel_path song.flac and title song.
        const auto file = std::filesystem::canonical(files[i], error);
        if (error) {
            std::fprintf(stderr, "no file %s\n", files[i]);
            status = 1;
            break;
        }
        // Runs once per file, so two files from one folder hand in the same root twice.
        auto root = zuno::store::upsert_library_root(store, file.parent_path().string());
        if (!root) {
            std::fprintf(stderr, "cannot add the root: %s\n", root.error().debug().c_str());
            status = 1;
            break;
        }
        zuno::store::ScannedTrack scanned;
        scanned.root_id = *root;
        scanned.rel_path = file.filename().string();
        scanned.track.path = file.string();
        scanned.track.title = file.stem().string();
        scanned.track.size = static_cast<std::int64_t>(std::filesystem::file_size(file));
        if (auto saved = zuno::store::save_track(store, scanned); !saved) {
            std::fprintf(stderr, "cannot save %s: %s\n", files[i], saved.error().message().c_str());
            status = 1;
            break;
        }
        // The printed id comes from reading the track back by the path just saved. The outer
        // result tells whether the query worked, the inner one whether a track was found; either
        // failing ends the run.
        auto found = zuno::store::find_track_by_path(store, scanned.track.path);
        if (!found || !*found) {
            std::fprintf(stderr, "the saved track is not found\n");
            status = 1;
            break;
        }
        std::printf("%lld\n", static_cast<long long>((*found)->id));
    }
    zuno::store::close_store_pools(store);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zuno-library-seed <library.db> <audio file>...\n");
        return 2;
    }
    // Skips the program name and the database path: with argc 4, two files remain, starting at
    // argv[2].
    return seed(argv[1], argc - 2, argv + 2);
}
