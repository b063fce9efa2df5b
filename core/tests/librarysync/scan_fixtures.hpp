#pragma once
// Audio files for scan tests, generated once per build tree and copied into each test's tree:
// two tagged MP3s, a FLAC long enough to be cut by a CUE sheet, and one with a 15 MB picture.
#include <filesystem>
#include <fstream>
#include <string>

#include "zuno/testing/shared_audio_files.hpp"

namespace zuno::core::librarysync::testing {

inline const std::filesystem::path& scan_fixture_folder() {
    static const zuno::testing::SharedAudioFiles files("zuno-scan-fixtures", [] {
        return nlohmann::json::array({
            {{"out", "song.mp3"},
             {"base", "mp3"},
             {"seconds", 1.0},
             {"tags", {{"title", "Song"}, {"artist", {"Band"}}, {"album", "Record"}}}},
            {{"out", "other.mp3"},
             {"base", "mp3"},
             {"seconds", 1.0},
             {"tags", {{"title", "Other"}, {"artist", {"Band"}}, {"album", "Record"}}}},
            {{"out", "album.flac"},
             {"base", "flac"},
             {"seconds", 4.0},
             {"tags", {{"title", "Whole"}, {"artist", {"Band"}}, {"album", "Live"}}},
             {"pictures", {{{"type", 3}, {"bytes", 200'000}}}}},
            {{"out", "big-picture.mp3"},
             {"base", "mp3"},
             {"seconds", 1.0},
             {"tags", {{"title", "Big"}}},
             {"pictures", {{{"type", 3}, {"bytes", 15 * 1'048'576}}}}},
        });
    }());
    return files.path();
}

// Copies the fixture `name` to `target` (folders made as needed).
inline std::filesystem::path copy_fixture(const std::string& name,
                                          const std::filesystem::path& target) {
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(scan_fixture_folder() / name, target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
}

// A sheet that cuts `audio_name` at 0 s and 2 s.
inline std::string two_track_sheet(const std::string& audio_name) {
    return "PERFORMER \"Band\"\nTITLE \"Live\"\nFILE \"" + audio_name +
           "\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"First\"\n    INDEX 01 00:00:00\n"
           "  TRACK 02 AUDIO\n    TITLE \"Second\"\n    INDEX 01 00:02:00\n";
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace zuno::core::librarysync::testing
