#pragma once
// Tagged audio files made at test time by tests/support/fixtures/make_audio_files.py (Debian's
// python with mutagen, and the command-line encoders) from a list of recipes; see the script
// for the recipe fields. Throws when the script fails, so a missing tool fails the test.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace zuno::testing {

inline std::filesystem::path source_folder() {
    const char* source = std::getenv("ZUNO_SOURCE_DIR");
    if (source == nullptr) {
        throw std::runtime_error("ZUNO_SOURCE_DIR is not set");
    }
    return source;
}

// Writes the files of `recipes` into `folder` and answers the manifest: for each file whose
// recipe has "probe": true, {"duration_ms": ffprobe's duration or null}.
inline nlohmann::json make_audio_files(const std::filesystem::path& folder,
                                       const nlohmann::json& recipes) {
    std::filesystem::create_directories(folder);
    const auto list = folder / ".recipes.json";
    std::ofstream(list) << recipes.dump();
    const auto script = source_folder() / "tests/support/fixtures/make_audio_files.py";
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + list.string() +
                                "' '" + folder.string() + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("could not make the audio fixtures: " + command);
    }
    std::filesystem::remove(list);
    nlohmann::json manifest;
    std::ifstream(folder / "manifest.json") >> manifest;
    std::filesystem::remove(folder / "manifest.json");
    return manifest;
}

}  // namespace zuno::testing
